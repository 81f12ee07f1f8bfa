/*
 * Plays short games move by move into a temporary record file and compares the file's bytes with
 * the expected text. The fixture opens a new file for each test; StartGame resets the global Pos
 * and Game, Play sends moves through ApplyGameMove, and FileBytes reads the result back, often
 * while the record is still open. StartGame has to run before the first Play of a game, since Play
 * continues from the side and move number it finds there.
 */
#include "control/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "control/apply.h"
#include "control/game_state.h"
#include "rules/position.h"
#include "tests/support/fake_backend.h"

namespace zamu::testing {
namespace {

// The leading line of two spaces matters: when the previous game stopped after a White move, it
// ends that line.
const std::string Header =
    "  \r\n"
    "  \r\n"
    "[Event \"\"]\r\n"
    "[Site \"\"]\r\n"
    "[Date \"\"]\r\n"
    "[Round \"\"]\r\n"
    "[Result \"?\"]\r\n"
    "[White \"\"]\r\n"
    "[Black \"\"]\r\n"
    "  \r\n";

// Reads only two characters, so it also accepts the start of a longer move: "e2e4" gives
// SquareOf(5, 2), and the same pointer plus 2 gives SquareOf(5, 4).
Square SquareAt(const char* name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

// Plays the games through ApplyGameMove the way the game loop does: the move number goes up
// before each White turn, and the side to move flips after each move.
class GameRecord : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeBackend();
        path = std::filesystem::path(::testing::TempDir()) /
               (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pgn");
        std::filesystem::remove(path);
        Game.RecordOpen = true;
        OpenRecord(path.string());
        StartGame();
    }
    void TearDown() override {
        // A test that closes the record itself must clear RecordOpen, or it would be closed a
        // second time here.
        if (Game.RecordOpen) CloseRecord();
        std::filesystem::remove(path);
    }

    // The part of a new game that the record sees: initial position, move number 0.
    void StartGame() {
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        Game.MoveNumber = 0;
        Game.MoveText.clear();
    }

    // A set-up position: the pieces given, the side that begins, move number 1 for Black.
    void StartSetUpGame(std::initializer_list<std::pair<const char*, PieceCode>> pieces, bool whiteBegins) {
        StartGame();
        // The range runs from a1 (22) to h8 (99); the numbers between the ranks are not playing
        // squares and keep their values.
        for (int sq = 22; sq <= 99; ++sq)
            if (IsPlayingSquare(sq)) Pos.GameBoard[sq] = Empty;
        for (const auto& [name, piece] : pieces) Pos.GameBoard[SquareAt(name)] = piece;
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        Pos.SideToMove = whiteBegins;
        // Play raises the number only before White moves, so Black's opening move needs its 1 in
        // advance; White's reply then becomes move 2.
        if (!whiteBegins) Game.MoveNumber = 1;
    }

    void Play(std::initializer_list<const char*> moves) {
        for (const char* move : moves) {
            const bool white = Pos.SideToMove;
            if (white) ++Game.MoveNumber;
            Game.HumanSide = white;   // the human's own moves: no pause
            ApplyGameMove(SquareAt(move), SquareAt(move + 2), white);
            Pos.SideToMove = !white;
        }
    }

    // Binary mode keeps each "\r\n" as two bytes on every platform. A file that cannot be opened
    // reads as an empty string.
    std::string FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path path;
};

// A capture, en passant, a promotion with capture, the king taking back, and castling.
const std::initializer_list<const char*> ShortGame = {
    "e2e4", "g8f6", "e4e5", "d7d5", "e5d6", "b8c6", "d6c7", "e7e6",
    "c7d8", "e8d8", "g1f3", "f8d6", "f1e2", "c8d7", "e1g1", "d8e7",
};
// The piece letter has its own column, blank for pawns. En passant is written as a plain capture
// (e5xd6), the promotion on d8 names no new piece, and castling appears as the king's move alone.
const std::string ShortGameLines =
    "  1.   e2-e4    Ng8-f6\r\n"
    "  2.   e4-e5     d7-d5\r\n"
    "  3.   e5xd6    Nb8-c6\r\n"
    "  4.   d6xc7     e7-e6\r\n"
    "  5.   c7xd8    Ke8xd8\r\n"
    "  6.  Ng1-f3    Bf8-d6\r\n"
    "  7.  Bf1-e2    Bc8-d7\r\n"
    "  8.  Ke1-g1    Kd8-e7\r\n";

TEST_F(GameRecord, ShortGameGivesExactBytesAndIsOnDiskAfterEveryMove) {
    Play({"e2e4"});
    EXPECT_EQ(FileBytes(), Header + "  1.   e2-e4");   // written through before the file closes
    Play({"g8f6"});
    EXPECT_EQ(FileBytes(), Header + "  1.   e2-e4    Ng8-f6\r\n");
    CloseRecord();
    // Reopening empties the file, so the two moves above do not appear in the final comparison.
    OpenRecord(path.string());   // start over with the whole game
    StartGame();
    Play(ShortGame);
    CloseRecord();
    Game.RecordOpen = false;
    EXPECT_EQ(FileBytes(), Header + ShortGameLines);
    // Play named only the king's squares, so the rook on f1 shows that castling moved both pieces.
    EXPECT_EQ(Pos.GameBoard[SquareAt("g1")], King);
    EXPECT_EQ(Pos.GameBoard[SquareAt("f1")], Rook);
}

TEST_F(GameRecord, TwoGamesInOneFileTheSecondEndingAfterWhite) {
    Play({"e2e4", "e7e5", "g1f3", "b8c6"});
    StartGame();
    Play({"d2d4", "d7d5", "c2c4", "e7e6", "b1c3"});
    CloseRecord();
    Game.RecordOpen = false;
    EXPECT_EQ(FileBytes(), Header +
                               "  1.   e2-e4     e7-e5\r\n"
                               "  2.  Ng1-f3    Nb8-c6\r\n" +
                               Header +
                               "  1.   d2-d4     d7-d5\r\n"
                               "  2.   c2-c4     e7-e6\r\n"
                               "  3.  Nb1-c3");
}

// White's half line is 12 bytes and the header's first line is 4, which gives the 16 bytes checked
// last.
TEST_F(GameRecord, NextHeaderContinuesTheUnterminatedLine) {
    Play({"e2e4"});
    StartGame();
    Play({"d2d4", "d7d5"});
    EXPECT_EQ(FileBytes(), Header + "  1.   e2-e4" + Header + "  1.   d2-d4     d7-d5\r\n");
    EXPECT_EQ(FileBytes().substr(Header.size(), 16), "  1.   e2-e4  \r\n");
}

// White's first move here is number 2, so no move 1 by White occurs to bring a header, and Black's
// half follows directly on the unfinished line.
TEST_F(GameRecord, SetUpGameWithBlackToBeginHasNoHeader) {
    Play({"e2e4"});
    StartSetUpGame({{"e1", King}, {"e8", -King}, {"a2", Pawn}, {"h7", -Pawn}}, false);
    Play({"h7h5", "a2a4", "e8d8"});
    EXPECT_EQ(FileBytes(), Header +
                               "  1.   e2-e4"
                               "     h7-h5\r\n"
                               "  2.   a2-a4    Ke8-d8\r\n");
}

// Starting a game writes nothing by itself; the header comes with the first move, so repeated
// starts still give one header.
TEST_F(GameRecord, GameEndedBeforeAnyMoveLeavesNothing) {
    StartGame();
    StartGame();
    Play({"e2e4", "e7e5"});
    EXPECT_EQ(FileBytes(), Header + "  1.   e2-e4     e7-e5\r\n");
}

TEST_F(GameRecord, NothingIsWrittenWhileTheRecordIsClosed) {
    Game.RecordOpen = false;
    Play({"e2e4", "e7e5"});
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(GameRecord, OpeningReplacesAnExistingFile) {
    Play({"e2e4", "e7e5"});
    CloseRecord();
    OpenRecord(path.string());
    StartGame();
    Play({"d2d4"});
    EXPECT_EQ(FileBytes(), Header + "  1.   d2-d4");
}

// Calls the writer directly, without Play. Numbers are padded to three characters; 1000 is not cut
// but shifts its line right by one.
TEST_F(GameRecord, MoveNumbersOfAnyWidth) {
    for (int number : {9, 10, 99, 100, 999, 1000}) {
        WriteRecordMove(MoveLine(Knight, SquareAt("g1"), SquareAt("f3"), false, true, number), true, number);
        WriteRecordMove(MoveLine(-Knight, SquareAt("g8"), SquareAt("f6"), false, false, number), false, number);
    }
    EXPECT_EQ(FileBytes(),
              "  9.  Ng1-f3    Ng8-f6\r\n"
              " 10.  Ng1-f3    Ng8-f6\r\n"
              " 99.  Ng1-f3    Ng8-f6\r\n"
              "100.  Ng1-f3    Ng8-f6\r\n"
              "999.  Ng1-f3    Ng8-f6\r\n"
              "1000.  Ng1-f3    Ng8-f6\r\n");
}

}  // namespace
}  // namespace zamu::testing
