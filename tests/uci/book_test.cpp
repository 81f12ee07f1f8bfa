// OwnBook: the built-in book answers in games reached from the initial position, and only
// until its first miss in that game.
#include <chrono>
#include <thread>

#include "book/book.h"
#include "tests/uci/uci_fixture.h"

namespace zamu::uci_test {
namespace {

class UciBook : public UciSession {
protected:
    // The book move of a go, or "" when the engine searched.
    std::string BookAnswer(const std::string& position) {
        std::vector<std::string> answer = Run(position + "\ngo wtime 60000 btime 60000");
        EXPECT_TRUE(StartsWith(answer.back(), "bestmove ")) << answer.back();
        std::string book = LastStartingWith(answer, "info string book move ");
        if (book.empty()) {
            EXPECT_GT(CountStartingWith(answer, "info depth "), 0) << "no book move and no search";
            return "";
        }
        std::string move = book.substr(std::string("info string book move ").size());
        EXPECT_EQ(answer.back(), "bestmove " + move);
        EXPECT_EQ(CountStartingWith(answer, "info depth "), 0) << "a book move is played at once";
        return move;
    }
    void SetUp() override {
        UciSession::SetUp();
        Run("setoption name OwnBook value true");
        backend->StepPerReading = 1;   // searches end on the fake clock
    }
};

TEST_F(UciBook, AnswersFromTheStartPosition) {
    std::string move = BookAnswer("position startpos");
    ASSERT_FALSE(move.empty());
    UciMove legal;
    EXPECT_EQ(ParseLegalMove(move, legal), "");
    // The book's own example: after 1. g2g4 Black answers e7e5, after 2. f2f4 d8h4.
    EXPECT_EQ(BookAnswer("position startpos moves g2g4"), "e7e5");
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 e7e5 f2f4"), "d8h4");
    // The initial position given as a FEN is the same start.
    Run("ucinewgame");
    EXPECT_FALSE(BookAnswer("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1").empty());
}

TEST_F(UciBook, NotInASetUpPositionNorWhenOff) {
    EXPECT_EQ(BookAnswer("position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), "")
        << "the same placement as after e2e4, but not reached from the start by moves";
    Run("ucinewgame\nsetoption name OwnBook value false");
    EXPECT_EQ(BookAnswer("position startpos"), "");
}

TEST_F(UciBook, TheFirstMissLeavesTheBookForTheGame) {
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 a7a6"), "") << "no line holds g2g4 a7a6";
    EXPECT_FALSE(Engine.InBook);
    EXPECT_EQ(BookAnswer("position startpos moves g2g4 a7a6 e2e4 e7e5"), "") << "the same game stays out";
    // A position line that does not continue the last one is another game.
    EXPECT_FALSE(BookAnswer("position startpos").empty());
    Run("position startpos moves g2g4 a7a6\ngo depth 1");
    Run("ucinewgame");
    EXPECT_FALSE(BookAnswer("position startpos moves e2e4").empty());
}

// UCI_AnalyseMode: a GUI that analyses with a timed go (PyChess's hints: go movetime) says so
// with this option; the book then stays silent, and answers again when the game goes on.
TEST_F(UciBook, AnalyseModeSearchesAndKeepsTheBook) {
    std::vector<std::string> shown = Run("uci");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "option name UCI_AnalyseMode type check default false"),
              shown.end());
    std::string book = BookAnswer("position startpos moves e2e4");
    ASSERT_FALSE(book.empty());
    EXPECT_TRUE(Run("setoption name UCI_AnalyseMode value true").empty());
    EXPECT_TRUE(Uci.Options.AnalyseMode);
    for (const char* go : {"go movetime 500", "go depth 3", "go wtime 60000 btime 60000"}) {
        SCOPED_TRACE(go);
        std::vector<std::string> answer = Run(std::string("position startpos moves e2e4\n") + go);
        EXPECT_EQ(CountStartingWith(answer, "info string book move"), 0);
        EXPECT_GT(CountStartingWith(answer, "info depth "), 0);
        EXPECT_TRUE(StartsWith(answer.back(), "bestmove ")) << answer.back();
        EXPECT_TRUE(Engine.InBook) << "an analysis is no miss of the book";
    }
    EXPECT_EQ(Run("setoption name UCI_AnalyseMode value maybe").size(), 1u);
    EXPECT_TRUE(Uci.Options.AnalyseMode);
    EXPECT_TRUE(Run("setoption name UCI_AnalyseMode value false").empty());
    EXPECT_EQ(BookAnswer("position startpos moves e2e4"), book);
}

// Analysis asks for a search: `go infinite` (an analysis mode's request) and `go searchmoves`
// are answered by the search even in the book, and they leave the book to the next game move.
class UciBookAnalysis : public WithMainLoop<UciBook> {};

TEST_F(UciBookAnalysis, AnInfiniteGoSearchesInTheBook) {
    ASSERT_FALSE(BookAnswer("position startpos moves e2e4").empty()) << "the position is in the book";
    Run("ucinewgame");
    StartLoop();
    {
        std::lock_guard<std::mutex> lock(Uci.OutputMutex);
        output.clear();
    }
    SubmitLine("position startpos moves e2e4");
    SubmitLine("go infinite");
    ASSERT_TRUE(WaitForCount("info depth 2 ", 1)) << "no analysis of a book position";
    SubmitLine("stop");
    ASSERT_TRUE(WaitForCount("bestmove ", 1));
    EXPECT_EQ(CountSent("info string book move"), 0);
    // The game itself still takes its move from the book.
    SubmitLine("go wtime 60000 btime 60000");
    ASSERT_TRUE(WaitForCount("bestmove ", 2));
    EXPECT_EQ(CountSent("info string book move"), 1) << "the analysis left the book";
    SubmitLine("quit");
    loop.join();
}

TEST_F(UciBook, SearchmovesSearchAndKeepTheBook) {
    std::string book = BookAnswer("position startpos moves e2e4");
    ASSERT_FALSE(book.empty());
    // Restricted to two other moves than the book's, and to the book's own and another: both
    // searched (a single listed move would be played at once).
    std::vector<std::string> others;
    for (const char* m : {"e7e5", "c7c5", "d7d6"})
        if (m != book) others.push_back(m);
    for (const std::string& listed : {others[0] + " " + others[1], book + " " + others[0]}) {
        SCOPED_TRACE(listed);
        std::vector<std::string> answer = Run("position startpos moves e2e4\ngo depth 3 searchmoves " + listed);
        EXPECT_EQ(CountStartingWith(answer, "info string book move"), 0);
        EXPECT_GT(CountStartingWith(answer, "info depth "), 0);
        EXPECT_TRUE(Engine.InBook) << "a restricted search is no miss of the book";
    }
    EXPECT_EQ(BookAnswer("position startpos moves e2e4"), book);
}

}  // namespace
}  // namespace zamu::uci_test
