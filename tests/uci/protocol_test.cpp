// The protocol's answers and their order, bad input, go and perft through the dispatcher.
#include <cstdio>
#include <chrono>
#include <thread>
#include <regex>
#include <string>

#include "rules/movegen.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

using UciProtocol = UciSession;

TEST_F(UciProtocol, UciAnswersIdentityOptionsThenUciok) {
    std::vector<std::string> answer = Run("uci");
    // Two id lines, at least one option and uciok make four; the indexes below rely on it.
    ASSERT_GE(answer.size(), 4u);
    EXPECT_EQ(answer[0], "id name ZAMU 4");
    EXPECT_TRUE(StartsWith(answer[1], "id author "));
    EXPECT_NE(answer[1].find("ZAMU authors"), std::string::npos);
    EXPECT_NE(std::find(answer.begin(), answer.end(), "option name OwnBook type check default true"), answer.end());
    EXPECT_EQ(answer.back(), "uciok");
    // Starts after the two id lines and stops before the closing uciok, so nothing but options may
    // stand between them.
    for (size_t i = 2; i + 1 < answer.size(); ++i) EXPECT_TRUE(StartsWith(answer[i], "option name ")) << answer[i];
}

// An accepted setoption is silent and a refused one gives a single info string, so an empty answer
// is the sign of success throughout.
TEST_F(UciProtocol, IsreadyAndSetoption) {
    EXPECT_EQ(Run("isready"), std::vector<std::string>{"readyok"});
    EXPECT_TRUE(Run("setoption name OwnBook value false").empty());
    EXPECT_FALSE(Uci.Options.OwnBook);
    // The option has to reach the engine's own switch as well as the stored options.
    EXPECT_FALSE(Engine.BookOn);
    // Option names and the words true and false are taken in any case.
    EXPECT_TRUE(Run("setoption name ownbook value TRUE").empty());
    EXPECT_TRUE(Uci.Options.OwnBook);
    // The name contains a space, so it has to be read up to the word value and not as one token.
    EXPECT_TRUE(Run("setoption name Move Overhead value 100").empty());
    EXPECT_EQ(Uci.Options.MoveOverheadMs, 100);

    // Four refused lines in one run: each must get its own answer, and the values set earlier must
    // survive, as checked below.
    std::vector<std::string> answer = Run("setoption name OwnBook value maybe\nsetoption name Hash value 64\n"
                                          "setoption\nsetoption name Move Overhead value -5");
    ASSERT_EQ(answer.size(), 4u);
    for (const std::string& line : answer) EXPECT_TRUE(StartsWith(line, "info string ")) << line;
    EXPECT_TRUE(Uci.Options.OwnBook);
    EXPECT_EQ(Uci.Options.MoveOverheadMs, 100);
}

TEST_F(UciProtocol, BadInputIsAnsweredAndTheEngineGoesOn) {
    // "GO" is here because commands, unlike option names, are matched by case. The go lines cover
    // a missing value, a value that is no number and an unknown word.
    const std::string garbage[] = {"xyzzy", "GO", "\x01\x02\xff\xfe binary", std::string(5000, 'q'),
                                   "go depth 1 wtime", "go depth 1 movetime x", "go depth 1 sideways", "position fen x y z w"};
    for (const std::string& line : garbage) {
        // Cleared for each line, so that the first answer belongs to the input just sent.
        output.clear();
        EXPECT_TRUE(Dispatch(line));
        std::vector<std::string> answer = Lines(output);
        ASSERT_FALSE(answer.empty()) << line;
        EXPECT_TRUE(StartsWith(answer[0], "info string ")) << answer[0];
        EXPECT_LT(answer[0].size(), 120u) << "bad input is not echoed at length";
        // Both bounds matter: a byte such as 0xff is negative where char is signed and fails the
        // first, and is above 126 where it is unsigned and fails the second.
        for (char c : answer[0]) EXPECT_TRUE(c >= 32 && c < 127) << "unprintable byte echoed";
    }
    // Blank lines are not an error and do not end the session; Dispatch returns false for quit,
    // also with spaces around it.
    EXPECT_TRUE(Dispatch(""));
    EXPECT_TRUE(Dispatch("   \t  \r"));
    EXPECT_EQ(Run("isready"), std::vector<std::string>{"readyok"});
    EXPECT_FALSE(Dispatch("quit"));
    EXPECT_FALSE(Dispatch("  quit  "));
}

TEST_F(UciProtocol, UcinewgameResetsTheGame) {
    // Leaves a different board, side and move number behind, and the two flags below are changed
    // by hand, so that there is something to reset.
    Run("position fen 4k3/8/8/8/8/8/8/4K3 b - - 0 30 moves e8d8");
    Engine.ExtendedTime = true;
    Engine.InBook = false;
    EXPECT_TRUE(Run("ucinewgame").empty());
    // The board has to be copied before SetInitialPosition writes the reference position over it;
    // otherwise the comparison would be of the board with itself.
    Board start;
    CopyBoard(start, Pos.GameBoard);
    SetInitialPosition();
    EXPECT_EQ(start, Pos.GameBoard);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_EQ(Game.MoveNumber, 1);
    EXPECT_TRUE(Game.MoveText.empty());
    EXPECT_FALSE(Engine.ExtendedTime);
    EXPECT_TRUE(Engine.InBook);
    EXPECT_EQ(Pos.PositionHistory[20][35], -9);
    EXPECT_TRUE(Uci.Line.FromStart);
}

// ---------------------------------------------------------------------------------------------
// go
// ---------------------------------------------------------------------------------------------

const std::regex InfoLine(R"(info depth (\d+) score (cp -?\d+|mate -?\d+) nodes \d+ time \d+ pv [a-h][1-8][a-h][1-8]q?)");

TEST_F(UciProtocol, GoDepthReportsEachIterationThenTheBestMove) {
    Run("position startpos moves e2e4 e7e5");
    std::vector<std::string> answer = Run("go depth 3");
    ASSERT_GE(answer.size(), 4u);
    // Indexing by depth demands exactly one info line for each iteration, in order, with nothing
    // printed before the first.
    for (int depth = 1; depth <= 3; ++depth) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(answer[depth - 1], match, InfoLine)) << answer[depth - 1];
        EXPECT_EQ(std::stoi(match[1]), depth);
    }
    EXPECT_TRUE(std::regex_match(answer.back(), std::regex("bestmove [a-h][1-8][a-h][1-8]"))) << answer.back();
    UciMove move;
    // Nine characters are "bestmove ". An empty string from ParseLegalMove means that the move was
    // accepted.
    EXPECT_EQ(ParseLegalMove(answer.back().substr(9), move), "") << "the best move is legal";
    EXPECT_EQ(Srch.Deadline, 0.0) << "a deadline belongs to one search";
}

TEST_F(UciProtocol, OneLegalMoveIsPlayedAtOnce) {
    // The white king on a1 can only take the rook on b2.
    std::vector<std::string> answer = Run("position fen 7k/8/8/8/8/8/1r6/K7 w - - 0 1\ngo wtime 100000 btime 100000");
    // Even with 100 seconds on the clock the answer is a single line, so no iteration is reported
    // for a forced move.
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0], "bestmove a1b2");
    EXPECT_EQ(CountStartingWith(answer, "info depth"), 0);
}

// Mate and stalemate are answered alike: the reason first, then the null move 0000, so that a GUI
// waiting for bestmove still gets one.
TEST_F(UciProtocol, NoLegalMoveAnswersNullMove) {
    const char* positions[] = {
        "position startpos moves f2f3 e7e5 g2g4 d8h4",        // White is mated
        "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",          // Black is stalemated
    };
    for (const char* position : positions) {
        std::vector<std::string> answer = Run(std::string(position) + "\ngo movetime 1000");
        ASSERT_EQ(answer.size(), 2u) << position;
        EXPECT_EQ(answer[0], "info string no legal move");
        EXPECT_EQ(answer[1], "bestmove 0000");
    }
}

TEST_F(UciProtocol, GoMateFindsTheMateAndReportsItInMoves) {
    std::vector<std::string> answer = Run("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo mate 1");
    EXPECT_EQ(answer.back(), "bestmove d1d8");
    // The space after the number keeps "mate 1" from also matching "mate 10" or more.
    EXPECT_NE(LastStartingWith(answer, "info depth").find("score mate 1 "), std::string::npos);
    EXPECT_EQ(Engine.MateDepth, 0) << "mate n is one search's request";
}

TEST_F(UciProtocol, GoMateInTwoFromALaterWhiteMove) {
    // 1. Rd8+ Rxd8 2. Rxd8#.  From move 10 on, the think driver counts one move fewer for a
    // White problem; a GUI's mate 2 still means two moves.
    std::vector<std::string> answer =
        Run("position fen 2r3k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 10\ngo mate 2");
    EXPECT_NE(LastStartingWith(answer, "info depth").find("score mate 2 "), std::string::npos);
    // The rook on d2 stands in front of the one on d1, so it has to go first and the other
    // recaptures on d8.
    EXPECT_EQ(answer.back(), "bestmove d2d8");
    EXPECT_EQ(Engine.MateDepth, 0);
}

TEST_F(UciProtocol, MatedSideSeesANegativeMate) {
    // Whatever Black plays, Rh1 (or Rg1-h1) mates.
    std::vector<std::string> answer = Run("position fen 7k/p4K2/8/8/8/8/8/6R1 b - - 0 1\ngo depth 3");
    // The a7 pawn gives Black moves besides Kh7. Without it Black would have one legal move, which
    // is played without any info line to look at.
    EXPECT_NE(LastStartingWith(answer, "info depth").find("score mate -1 "), std::string::npos)
        << LastStartingWith(answer, "info depth");
}

// WhiteScore is from White's view and Text from the view of the side to move, so with Black to
// move 35 becomes "cp -35".
struct ScoreCase {
    int WhiteScore;
    bool WhiteToMove;
    const char* Text;
};

class UciScore : public ::testing::TestWithParam<ScoreCase> {};

// The score is narrowed to 16 bits for the call; the largest case, 30000, still fits.
TEST_P(UciScore, FromTheSideToMove) {
    EXPECT_EQ(ScoreText(static_cast<int16_t>(GetParam().WhiteScore), GetParam().WhiteToMove), GetParam().Text);
}

// The mate cases lie a number of plies below 30001, and the text counts moves. Three plies, 29998,
// are White's move, the reply and the mating move: mate 2. Four plies on the losing side, -29997,
// are mate -2. 29900 is still an ordinary score.
INSTANTIATE_TEST_SUITE_P(
    Uci, UciScore,
    ::testing::Values(ScoreCase{35, true, "cp 35"}, ScoreCase{35, false, "cp -35"},
                      ScoreCase{-120, false, "cp 120"}, ScoreCase{29900, true, "cp 29900"},
                      ScoreCase{30000, true, "mate 1"},     // the root move mates
                      ScoreCase{-30000, false, "mate 1"},
                      ScoreCase{30001 - 3, true, "mate 2"}, ScoreCase{3 - 30001, false, "mate 2"},
                      ScoreCase{2 - 30001, true, "mate -1"},  // mated by the reply
                      ScoreCase{30001 - 2, false, "mate -1"},
                      ScoreCase{4 - 30001, true, "mate -2"}));

// ---------------------------------------------------------------------------------------------
// perft
// ---------------------------------------------------------------------------------------------

TEST_F(UciProtocol, PerftDivideFormat) {
    std::vector<std::string> answer = Run("position startpos\ngo perft 2");
    // One line for each of the 20 first moves, then an empty line and the total.
    ASSERT_EQ(answer.size(), 20u + 2u);
    const std::regex divide(R"(([a-h][1-8][a-h][1-8]q?): (\d+))");
    long long sum = 0;
    for (size_t i = 0; i < 20; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(answer[i], match, divide)) << answer[i];
        // Black has 20 replies to whatever White plays first, hence 20 times 20, or 400, in all.
        EXPECT_EQ(match[2], "20");
        sum += std::stoll(match[2]);
    }
    EXPECT_NE(std::find(answer.begin(), answer.end(), "g1f3: 20"), answer.end());
    EXPECT_EQ(answer[20], "");
    EXPECT_EQ(answer[21], "Nodes searched: 400");
    EXPECT_EQ(sum, 400);

    // Castling and promotion moves are spelt as the GUI spells them.
    answer = Run("position fen r3k3/1P6/8/8/8/8/8/R3K2R w KQq - 0 1\ngo perft 1");
    // Castling is written as the king's own two-square move, and a promotion carries its piece
    // letter, with or without a capture. At depth 1 each move counts itself once.
    for (const char* move : {"e1g1: 1", "e1c1: 1", "b7b8q: 1", "b7a8q: 1"})
        EXPECT_NE(std::find(answer.begin(), answer.end(), move), answer.end()) << move;
}

TEST_F(UciProtocol, PerftFromTheStartAndAfterMoves) {
    EXPECT_EQ(Run("position startpos\ngo perft 3").back(), "Nodes searched: 8902");
    EXPECT_EQ(Run("position startpos moves e2e4\ngo perft 1").back(), "Nodes searched: 20");
    // Depth 0 counts the position itself. There is no position line here, so the game after e2e4
    // stays set for this and the next count.
    EXPECT_EQ(Run("go perft 0").back(), "Nodes searched: 1");
    // The count leaves the game as it was.
    const Board before = Pos.GameBoard;
    Run("go perft 3");
    EXPECT_EQ(Pos.GameBoard, before);
    // It is still Black's turn, as after e2e4.
    EXPECT_FALSE(Pos.SideToMove);
}

TEST_F(UciProtocol, PerftOfAMatedSideIsZero) {
    // With no moves there are no divide lines, just the empty line and a total of 0.
    std::vector<std::string> answer = Run("position startpos moves f2f3 e7e5 g2g4 d8h4\ngo perft 2");
    EXPECT_EQ(answer, (std::vector<std::string>{"", "Nodes searched: 0"}));
}

// ---------------------------------------------------------------------------------------------
// Reading standard input
// ---------------------------------------------------------------------------------------------

TEST_F(UciProtocol, ReaderCutsOverlongLinesAndEndsAtEndOfInput) {
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    // Longer than the limit by 12345 characters, so that the surplus would show up as a further
    // command if it were not thrown away.
    std::string longLine(MaxLineLength + 12345, 'x');
    std::fputs(longLine.c_str(), in);
    std::fputs("\nisready\r\n\n\x01\x02\nposition startpos", in);   // no line end at the end
    // The stream was just written, so it has to be repositioned before it can be read.
    std::rewind(in);
    // Runs on the test's own thread and returns at the end of the file, so the file can be closed
    // and the queue read without waiting.
    ReadInput(in);
    std::fclose(in);

    EXPECT_EQ(NextCommand().size(), MaxLineLength);
    // The reader keeps the carriage return; the dispatcher is the one that has to bear it.
    EXPECT_EQ(NextCommand(), "isready\r");
    // The empty line between was not queued, while the unprintable bytes pass through unchanged.
    EXPECT_EQ(NextCommand(), "\x01\x02");
    // A last line without a line end is still delivered.
    EXPECT_EQ(NextCommand(), "position startpos");
    EXPECT_EQ(NextCommand(), "quit") << "the end of input ends like quit";
}

TEST_F(UciProtocol, ReaderStopsAfterQuit) {
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    std::fputs("uci\nquit\nisready\n", in);
    std::rewind(in);
    ReadInput(in);
    std::fclose(in);
    EXPECT_EQ(NextCommand(), "uci");
    EXPECT_EQ(NextCommand(), "quit");
    // The isready after quit was not queued, and asking again gives quit once more instead of
    // blocking.
    EXPECT_EQ(NextCommand(), "quit");
}

// Everything is queued before go is dispatched on this same thread, so the search has to take
// isready and stop from the queue itself. Without that the infinite search would not return and
// the test would hang.
TEST_F(UciProtocol, ControlLinesQueuedBehindGoBelongToIt) {
    SubmitLine("go infinite");
    SubmitLine("isready");
    SubmitLine("stop");
    SubmitLine("position startpos moves e2e4");
    Uci.Threaded = true;
    ASSERT_TRUE(Dispatch(NextCommand()));
    std::vector<std::string> answer = Lines(output);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.front(), "readyok");
    EXPECT_TRUE(StartsWith(answer.back(), "bestmove ")) << "the queued stop ended the infinite search";
    // A position line does not belong to the running search, so it has to be left in the queue for
    // afterwards.
    EXPECT_EQ(NextCommand(), "position startpos moves e2e4");
}

}  // namespace
}  // namespace zamu::uci_test

// ---------------------------------------------------------------------------------------------
// The reader thread against a running search
// ---------------------------------------------------------------------------------------------

namespace zamu::uci_test {
namespace {

class UciThreaded : public WithMainLoop<UciSession> {
protected:
    bool WaitFor(const std::string& prefix) { return WaitForCount(prefix); }
    // Joining waits for the main loop to end, so a test has to submit quit or the end of input
    // first. Only then is the output complete, and it is read under the mutex that guards it.
    std::vector<std::string> Finish() {
        loop.join();
        std::lock_guard<std::mutex> lock(Uci.OutputMutex);
        return Lines(output);
    }
};

TEST_F(UciThreaded, StopDuringGoInfiniteGivesBestmove) {
    StartLoop();
    SubmitLine("position startpos moves e2e4");
    SubmitLine("go infinite");
    // Waiting for the first iteration makes sure that isready meets a running search and not one
    // still to start.
    ASSERT_TRUE(WaitFor("info depth 1 "));
    SubmitLine("isready");
    ASSERT_TRUE(WaitFor("readyok")) << "isready is answered while the search runs";
    SubmitLine("stop");
    ASSERT_TRUE(WaitFor("bestmove "));
    SubmitLine("quit");
    std::vector<std::string> lines = Finish();
    // Stop and the quit after it must not each produce a best move.
    EXPECT_EQ(CountStartingWith(lines, "bestmove "), 1);
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove ")) << "nothing follows the best move";
    UciMove move;
    EXPECT_EQ(ParseLegalMove(lines.back().substr(9), move), "");
}

// Quit does two things here: the search ends and still reports its move, and then the loop ends,
// which lets Finish join it.
TEST_F(UciThreaded, QuitEndsARunningSearchAfterItsBestMove) {
    StartLoop();
    SubmitLine("go infinite");
    ASSERT_TRUE(WaitFor("info depth 1 "));
    SubmitLine("quit");
    std::vector<std::string> lines = Finish();
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

// The same path as quit, but with no line sent: a closed input has to end even an infinite search.
TEST_F(UciThreaded, EndOfInputEndsLikeQuit) {
    StartLoop();
    SubmitLine("go infinite");
    ASSERT_TRUE(WaitFor("info depth 1 "));
    EndOfInput();
    std::vector<std::string> lines = Finish();
    EXPECT_TRUE(StartsWith(lines.back(), "bestmove "));
}

// A perft far too deep to finish is ended by stop, quit or the end of input, with no total and
// with isready answered while it runs.
TEST_F(UciThreaded, PerftEndsOnStopQuitAndEndOfInput) {
    enum class Ending { Stop, Quit, EndOfInput };
    for (Ending ending : {Ending::Stop, Ending::Quit, Ending::EndOfInput}) {
        SCOPED_TRACE(static_cast<int>(ending));
        ResetUciState();
        // The capture is set again after the reset, and the output cleared, so that the counts
        // below belong to this pass alone.
        Uci.Capture = &output;
        output.clear();
        StartLoop();
        SubmitLine("position startpos");
        SubmitLine("go perft 20");
        SubmitLine("isready");
        ASSERT_TRUE(WaitFor("readyok")) << "isready is answered while the perft runs";
        if (ending == Ending::Stop) {
            SubmitLine("stop");
            // Waiting here puts the next isready after the perft has ended, so it shows that the
            // loop still takes commands.
            ASSERT_TRUE(WaitFor("info string perft stopped"));
            SubmitLine("isready");
            SubmitLine("quit");
        } else if (ending == Ending::Quit) {
            SubmitLine("quit");
        } else {
            EndOfInput();
        }
        std::vector<std::string> lines = Finish();
        EXPECT_EQ(CountStartingWith(lines, "info string perft stopped"), 1);
        EXPECT_EQ(CountStartingWith(lines, "Nodes searched"), 0) << "a stopped count has no total";
        // One readyok comes during the perft; only the stop case asks a second time.
        EXPECT_EQ(CountStartingWith(lines, "readyok"), ending == Ending::Stop ? 2 : 1);
    }
}

// A stopped perft leaves the position as it was: the next count is whole.
TEST_F(UciThreaded, PerftAfterAStoppedOneCountsInFull) {
    StartLoop();
    SubmitLine("go perft 20");
    // Sent without waiting for the perft to start: a stop queued behind it still has to end it.
    SubmitLine("stop");
    ASSERT_TRUE(WaitFor("info string perft stopped"));
    SubmitLine("go perft 3");
    ASSERT_TRUE(WaitFor("Nodes searched: "));
    SubmitLine("quit");
    std::vector<std::string> lines = Finish();
    // 8902 is the full count from the starting position; a move left standing on the board by the
    // stopped perft would change it.
    EXPECT_EQ(lines.back(), "Nodes searched: 8902");
}

}  // namespace
}  // namespace zamu::uci_test
