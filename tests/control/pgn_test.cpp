/*
 * Checks how moves played on the board become SAN and how a logged game becomes PGN text with its
 * tags, move numbers and result. Most tests set up a position, call BeginGameLog, make moves and
 * then read the global Log or CurrentPgnText; PgnText is also checked alone on a PgnGame filled by
 * hand. The log has to begin after the position is in place and before the first move, because the
 * starting FEN and the numbering come from there. Pos, Game, Engine and ProgramOptions are shared
 * between tests, so each test that plays installs the fake backend and its own position first. The
 * last tests cover positions given by FEN, including refused ones, and set-up boards that are not
 * legal chess.
 */
#include "control/pgn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "control/apply.h"
#include "control/computer.h"
#include "control/gamelog.h"
#include "control/options.h"
#include "control/setup.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/engine_settings.h"
#include "control/game_state.h"
#include "search/search.h"
#include "tests/support/fake_backend.h"

namespace zamu::testing {
namespace {

// Turns a letter and a digit into file and rank, both from 1: "e2" becomes SquareOf(5, 2). Only
// two characters are read, so Play can pass a pointer into the middle of "e2e4".
Square At(const char* name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

// An ASSERT here leaves only this helper and not the calling test, which then goes on with the
// position unchanged.
void StartFrom(const char* fenText) {
    FenPosition fen;
    ASSERT_EQ(ParseFen(SplitFenFields(fenText), fen), "") << fenText;
    InstallFen(fen);
    Game.MoveNumber = static_cast<int16_t>(fen.FullMoveNumber);
    // One test may start several games, so the text of the previous game's moves has to go.
    Game.MoveText.clear();
    // Play adds one before each White move, so the number has to start one lower when White
    // begins. A FEN at move 7 with White to move stores 6 and the first move is numbered 7; with
    // Black to move it stays 7, as Black's move adds nothing.
    if (Pos.SideToMove) --Game.MoveNumber;
    BeginGameLog();
}

// Plays one move as the human's, the way the game loop does, and returns the logged move.
const LoggedMove& Play(const char* move) {
    // The mover's colour is kept from before the move, as the number, the human's side and the
    // next turn all depend on it.
    const bool white = Pos.SideToMove;
    if (white) ++Game.MoveNumber;
    // The mover is made the human each time, so one test can play both colours without the
    // computer answering.
    Game.HumanSide = white;
    ApplyGameMove(At(move), At(move + 2), white);
    Pos.SideToMove = !white;
    // The reference points into Log.Moves, so it should be read before the next Play adds another
    // entry.
    return Log.Moves.back();
}

struct SanCase {
    // Used as the test's name suffix, where GoogleTest accepts only letters, digits and
    // underscores and needs each name to be different.
    const char* name;
    const char* fen;
    const char* move;
    const char* san;
};

class SanOfMove : public ::testing::TestWithParam<SanCase> {};

TEST_P(SanOfMove, FromTheLegalMoveList) {
    InstallFakeBackend();
    StartFrom(GetParam().fen);
    EXPECT_EQ(Play(GetParam().move).San, GetParam().san);
}

// A rival piece counts only if it can legally make the same move: the knight on f3 is pinned to h1
// by the bishop on d5, so b1d2 is plain "Nd2". The file is preferred, then the rank, then both.
// With queens on a3, a1 and c1 heading for b2, the one on a1 shares its file with a3 and its rank
// with c1 and needs "Qa1b2", while the one on c1 is alone on its file and needs only "Qcb2".
INSTANTIATE_TEST_SUITE_P(
    Table, SanOfMove,
    ::testing::Values(
        SanCase{"ByFile", "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"},
        SanCase{"ByRank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        SanCase{"ByFileAndRank", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
        SanCase{"RivalOnOtherFileAndRank", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", "Qcb2"},
        SanCase{"PinnedRivalNotNamed", "4k3/8/8/3b4/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
        SanCase{"BlackRookByFileCapturingTheChecker", "r2Q3r/4k3/8/8/8/8/8/4K3 b - - 0 1", "a8d8", "Raxd8"},
        SanCase{"PromotionWithCaptureAndCheck", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8", "axb8=Q+"},
        SanCase{"Promotion", "8/P6k/8/8/8/8/8/4K3 w - - 0 1", "a7a8", "a8=Q"},
        SanCase{"BlackPromotion", "4k3/8/8/8/8/8/p7/4K2R b - - 0 1", "a2a1", "a1=Q+"},
        SanCase{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        SanCase{"CastlingWithCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        SanCase{"LongCastling", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
        SanCase{"KingStepIsNoCastling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1f1", "Kf1"},
        SanCase{"Mate", "k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", "Rh8#"},
        SanCase{"DiscoveredCheck", "4k3/8/8/8/8/8/4N3/4RK2 w - - 0 1", "e2c3", "Nc3+"},
        SanCase{"PieceCapture", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nxe5"}),
    [](const ::testing::TestParamInfo<SanCase>& info) { return std::string(info.param.name); });

TEST(PgnText, SetUpGameWithBlackToBeginWrapsBelowEightyColumns) {
    PgnGame game;
    game.Round = 3;
    game.Site = "host";
    game.Date = "2026.01.02";
    game.White = "Human";
    game.Black = "ZAMU 4";
    game.Result = "0-1";
    game.SetUpFen = "4k3/8/8/8/8/8/8/4K3 b - - 0 7";
    game.BlackBegins = true;
    game.FirstMoveNumber = 7;
    // Black begins, so even entries are Black's and odd ones White's: the list opens with Ke7 as
    // "7..." and the following Kd2 is move 8.
    for (int i = 0; i < 30; ++i) game.Moves.push_back(i % 2 ? "Kd2" : "Ke7");
    const std::string text = PgnText(game);
    // Takes everything up to and including the first empty line, so the tags, their order and the
    // absence of further tags are checked at once.
    EXPECT_EQ(text.substr(0, text.find("\n\n") + 2),
              "[Event \"ZAMU game\"]\n[Site \"host\"]\n[Date \"2026.01.02\"]\n[Round \"3\"]\n"
              "[White \"Human\"]\n[Black \"ZAMU 4\"]\n[Result \"0-1\"]\n[SetUp \"1\"]\n"
              "[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 7\"]\n\n");
    EXPECT_NE(text.find("\n\n7... Ke7 8. Kd2 Ke7 9. Kd2"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), " 0-1\n\n");
    size_t start = 0;
    // The newline is not counted, so the longest line allowed has 79 characters.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LT(end - start, 80u);
}

// The result follows the last move: mate for the side that gave it, stalemate a draw, and
// a game that goes on is unfinished.
TEST(PgnGameResult, MateStalemateAndUnfinished) {
    InstallFakeBackend();
    StartFrom("k7/8/1K6/8/8/8/8/2Q4R w - - 0 1");
    Play("c1c2");
    EXPECT_NE(CurrentPgnText().find("[Result \"*\"]"), std::string::npos);
    Play("a8b8");
    Play("h1h8");
    EXPECT_NE(CurrentPgnText().find("[Result \"1-0\"]"), std::string::npos);
    EXPECT_NE(CurrentPgnText().find("1. Qc2 Kb8 2. Rh8# 1-0"), std::string::npos);

    // The second game starts without a new backend, so StartFrom alone has to replace the
    // position, number, move text and log of the finished one.
    StartFrom("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1");
    Play("c1c7");
    // The queen on c7 takes b8, b7 and a7 from the king without attacking a8, so the move carries
    // neither "+" nor "#" and the game is a draw.
    EXPECT_EQ(Log.Moves.back().San, "Qc7");
    EXPECT_NE(CurrentPgnText().find("[Result \"1/2-1/2\"]"), std::string::npos);
    EXPECT_NE(CurrentPgnText().find("[FEN \"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1\"]"), std::string::npos);
}

// A game from the initial position has no FEN; the names follow who made each colour's
// first move (here the computer took White over with "move").
TEST(PgnGameTags, InitialPositionAndPlayerNames) {
    InstallFakeBackend();
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    BeginGameLog();
    // Before any move is made, the human is named as White.
    EXPECT_NE(CurrentPgnText().find("[White \"Human\"]\n[Black \"ZAMU 4\"]"), std::string::npos);
    ++Game.MoveNumber;
    Game.HumanSide = false;
    // HumanSide is false, meaning that the human has Black, so the colour passed is true: White
    // moves.
    ApplyGameMove(At("e2"), At("e4"), !Game.HumanSide);   // the computer's move
    Pos.SideToMove = false;
    const std::string text = CurrentPgnText();
    EXPECT_EQ(text.find("[SetUp"), std::string::npos);
    EXPECT_NE(text.find("[White \"ZAMU 4\"]\n[Black \"Human\"]"), std::string::npos);
    EXPECT_NE(text.find("\n\n1. e4 *\n\n"), std::string::npos);
}

// --fen and --mate: the first game starts there as a set-up problem, and the computer
// handed the move finds the mate.
TEST(GivenPosition, MateInTwoIsSolved) {
    InstallFakeBackend();
    // The tests expect -1 for an accepted position and 2 for a refused one.
    ASSERT_EQ(AcceptGivenPosition("k7/8/2K5/8/8/8/8/7R w - - 0 1", 2), -1);
    ASSERT_TRUE(SetupGivenPosition());
    EXPECT_EQ(Engine.MateDepth, 2);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_TRUE(Game.HumanSide);
    EXPECT_FALSE(Engine.InBook);
    EXPECT_EQ(Pos.GameBoard[At("h1")], Rook);
    EXPECT_FALSE(SetupGivenPosition());   // later games start normally
    BeginGameLog();
    ++Game.MoveNumber;
    Game.HumanSide = false;               // "move"
    GenerateMoves(true, 1);
    ComputerMove();
    // More than one first move solves it, such as Kb6 Kb8 Rh8 mate or Kc7 Ka7 Ra1 mate, so the
    // status is compared and not the move.
    EXPECT_EQ(Srch.StatusText, "Found mate in 2");
    EXPECT_EQ(Log.Moves.size(), 1u);
    EXPECT_EQ(Log.Start.Fen, "k7/8/2K5/8/8/8/8/7R w - - 0 1");
}

TEST(GivenPosition, BadFenIsRefusedWithItsReason) {
    // No kings, a side that is not w or b, the side that has just moved still in check.
    for (const char* fen : {"8/8/8/8/8/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 x - - 0 1",
                            "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1"}) {
        InstallFakeBackend();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AcceptGivenPosition(fen, 0), 2) << fen;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(err.rfind("zamu: --fen: ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // A refused FEN leaves no position waiting for the next game.
        EXPECT_FALSE(SetupGivenPosition());
    }
}

// --fen's counters stay in the PGN file (its FEN tag and its move numbers); the record file
// and the screen number the game from 1, as a set-up game.
TEST(GivenPosition, ItsCountersGoToThePgnFile) {
    InstallFakeBackend();
    ASSERT_EQ(AcceptGivenPosition("4k3/8/8/8/8/8/4P3/4K3 b - - 3 23", 0), -1);
    ASSERT_TRUE(SetupGivenPosition());
    BeginGameLog();
    Play("e8d7");
    Play("e2e4");
    const std::string text = CurrentPgnText();
    EXPECT_NE(text.find("[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 23\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\n23... Kd7 24. e4 *\n"), std::string::npos) << text;
    // The log counts from 1 and the PGN text adds the offset of the FEN, here 22: moves 1 and 2
    // appear as 23 and 24.
    EXPECT_EQ(Log.Moves[0].MoveNumber, 1);
    EXPECT_EQ(Log.Moves[1].Line, "  2.   e2-e4");
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller. Binary mode keeps the line ends as written.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The set-up allows positions that standard chess does not: such a game stays out of the PGN
// file, with one line that says so; the game itself is played as ever.
TEST(SetUpPosition, NotLegalChessIsLeftOutOfThePgnFile) {
    using Pieces = std::vector<std::pair<const char*, PieceCode>>;
    struct Case {
        const char* What;
        Pieces Board;
        bool Legal;
    };
    // Each board has a white rook on a1 with a2 free, so the same move a1a2 can be played in every
    // case. In the second case the rook on e2 attacks the king on e8 while White is to move.
    const Case cases[] = {
        {"legal", {{"e1", King}, {"e8", -King}, {"a1", Rook}}, true},
        {"the side not to move in check", {{"e1", King}, {"e8", -King}, {"a1", Rook}, {"e2", Rook}}, false},
        {"a pawn on the last rank", {{"e1", King}, {"e8", -King}, {"a1", Rook}, {"h8", Pawn}}, false},
        {"a pawn on the first rank", {{"e1", King}, {"e8", -King}, {"a1", Rook}, {"h1", -Pawn}}, false},
        {"no white king", {{"e8", -King}, {"a1", Rook}}, false},
        {"two black kings", {{"e1", King}, {"e8", -King}, {"a8", -King}, {"a1", Rook}}, false},
    };
    const std::filesystem::path pgn = std::filesystem::path(::testing::TempDir()) / "not_legal_chess.pgn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        InstallFakeBackend();
        std::filesystem::remove(pgn);
        ProgramOptions.PgnFile = pgn.string();
        // Squares run from 22 (a1) to 99 (h8) with border squares between the ranks, which must
        // keep their marker.
        for (int sq = 22; sq <= 99; ++sq)
            if (IsPlayingSquare(sq)) Pos.GameBoard[sq] = Empty;
        for (const auto& [square, piece] : c.Board) {
            Pos.GameBoard[At(square)] = piece;
            // The king squares are stored apart from the board and have to be set along with it.
            // With two black kings, the one listed last is recorded.
            if (piece == King) Pos.WhiteKingSquare = At(square);
            if (piece == -King) Pos.BlackKingSquare = At(square);
        }
        Pos.SideToMove = true;
        // White moves first and Play adds one, so the move becomes number 1.
        Game.MoveNumber = 0;
        ::testing::internal::CaptureStderr();
        // Standard error is captured around both the start of the log and the move, so the message
        // is found whichever of them writes it, and a second one would fail the comparison.
        BeginGameLog();
        Play("a1a2");
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.Legal) {
            EXPECT_EQ(err, "");
            EXPECT_NE(ReadAll(pgn).find("1. Ra2 *"), std::string::npos);
        } else {
            EXPECT_EQ(err, "zamu: PGN file " + pgn.string() +
                               ": game 1 starts from a position that is not legal chess; it is in the record file only\n");
            EXPECT_EQ(ReadAll(pgn), "");
            EXPECT_EQ(Log.Moves.size(), 1u);   // the game is played and logged as ever
        }
    }
    // The option is global: left set, it would make later games in this process write to the same
    // file.
    ProgramOptions.PgnFile.clear();
    std::filesystem::remove(pgn);
}

}  // namespace
}  // namespace zamu::testing
