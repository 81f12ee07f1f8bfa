// The position model: the initial cells, square names, the history and its invalidation.
#include <gtest/gtest.h>

#include "rules/movegen.h"
#include "rules/perft.h"
#include "rules/position.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Pins down the cell layout and the helpers built on it: set-up and reset, square numbering, piece
// letters, placement comparison and the history of earlier boards. Several tests write leftovers
// or marker values into the global Pos, make the call and read the cells back. PushHistory stores
// the shown board as the newest entry and then brings the shown board up to the game board, so the
// two must agree before the first move.
class RulesPosition : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
};

TEST_F(RulesPosition, InitialPositionCells) {
    Pos.GameBoard.fill(7);   // leftovers that the set-up must overwrite everywhere
    // Cell 50 is a border cell next to h3, so a king square that the set-up forgot is
    // unmistakable.
    Pos.WhiteKingSquare = 50;
    Pos.BlackKingSquare = 50;
    Pos.EnPassantTarget[1] = 46;
    Pos.SideToMove = false;
    Pos.WhiteRookH1Moved = Pos.BlackKingMoved = true;
    SetInitialPosition();

    // Codes from file a to file h: rook 3, knight 5, bishop 4, queen 2, king 1. Black uses the
    // same numbers negated.
    const int8_t whiteBack[8] = {3, 5, 4, 2, 1, 4, 5, 3};
    for (int file = 1; file <= 8; ++file) {
        EXPECT_EQ(Pos.GameBoard[21 + file], whiteBack[file - 1]);
        EXPECT_EQ(Pos.GameBoard[91 + file], -whiteBack[file - 1]);
        EXPECT_EQ(Pos.GameBoard[31 + file], Pawn);
        EXPECT_EQ(Pos.GameBoard[81 + file], -Pawn);
    }
    // The bound is inclusive because BoardCells is itself a valid index.
    for (int cell = 0; cell <= BoardCells; ++cell) {
        if (!IsPlayingSquare(cell)) {
            EXPECT_EQ(Pos.GameBoard[cell], OffBoard) << "cell " << cell;
        } else if (cell >= 42 && cell <= 79) {
            EXPECT_EQ(Pos.GameBoard[cell], Empty) << "cell " << cell;
        }
    }
    EXPECT_EQ(Pos.WhiteKingSquare, 26);
    EXPECT_EQ(Pos.BlackKingSquare, 96);
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_FALSE(Pos.WhiteKingMoved || Pos.WhiteRookA1Moved || Pos.WhiteRookH1Moved);
    EXPECT_FALSE(Pos.BlackKingMoved || Pos.BlackRookA8Moved || Pos.BlackRookH8Moved);
}

TEST_F(RulesPosition, ResetLeavesEveryBoardWithItsBorder) {
    ResetPositionState();
    for (int cell = 0; cell <= BoardCells; ++cell) {
        if (IsPlayingSquare(cell)) continue;
        EXPECT_EQ(Pos.GameBoard[cell], OffBoard);
        EXPECT_EQ(Pos.ShownBoard[cell], OffBoard);
        EXPECT_EQ(Pos.PositionHistory[HistorySize][cell], OffBoard);
    }
    GenerateMoves(true, 1);
    EXPECT_EQ(Pos.MoveList[1].Count, 20);
}

TEST_F(RulesPosition, SquareConversions) {
    // A square is 11 + file + 10 * rank: e2 gives 11 + 5 + 20 = 36 and d6 gives 11 + 4 + 60 = 75.
    struct Case { Square Sq; int File, Rank; const char* Name; };
    for (const Case& c : {Case{22, 1, 1, "a1"}, Case{99, 8, 8, "h8"}, Case{36, 5, 2, "e2"},
                          Case{29, 8, 1, "h1"}, Case{92, 1, 8, "a8"}, Case{75, 4, 6, "d6"}}) {
        EXPECT_EQ(FileOf(c.Sq), c.File) << c.Name;
        EXPECT_EQ(RankOf(c.Sq), c.Rank) << c.Name;
        EXPECT_EQ(SquareOf(c.File, c.Rank), c.Sq) << c.Name;
        EXPECT_EQ(SquareName(c.Sq), c.Name);
    }
    EXPECT_EQ(MoveName(36, 56), "e2e4");
    EXPECT_EQ(MoveName(98, 77), "g8f6");
    EXPECT_TRUE(IsPlayingSquare(22));
    // 30 and 31 are the border cells between h1 (29) and a2 (32), so a plain range check from 22
    // to 99 would wrongly accept them.
    EXPECT_FALSE(IsPlayingSquare(30));
    EXPECT_FALSE(IsPlayingSquare(31));
    EXPECT_FALSE(IsPlayingSquare(100));
}

// The one table of piece letters serves the move list (which drops the pawn's), the PGN file
// and FEN (which lower-case Black's): the letter of the kind whatever the colour, and a blank
// for a cell without a piece, the history's marker code included.
TEST(KindLetter, EveryKindBothColoursAndNoPiece) {
    const struct {
        int Code;
        char Letter;
    } cases[] = {{King, 'K'},  {Queen, 'Q'}, {Rook, 'R'},   {Bishop, 'B'}, {Knight, 'N'},
                 {Pawn, 'P'},  {-King, 'K'}, {-Queen, 'Q'}, {-Pawn, 'P'},  {Empty, ' '},
                 {-9, ' '},    {7, ' '},     {OffBoard, ' '}};
    for (const auto& c : cases) EXPECT_EQ(KindLetter(c.Code), c.Letter) << c.Code;
}

TEST_F(RulesPosition, NoHistoryEntryMatchesRightAfterTheSetUp) {
    SetInitialPosition();
    // The entries are first made equal to the current board, so the mismatch below can come only
    // from InvalidateHistory.
    for (int k = 1; k <= HistorySize; ++k) Pos.PositionHistory[k] = Pos.GameBoard;
    InvalidateHistory();
    for (int k = 1; k <= HistorySize; ++k) {
        // -9 is no piece, so this one spoiled cell is enough to keep an entry from matching a real
        // position.
        EXPECT_EQ(Pos.PositionHistory[k][35], -9);
        EXPECT_FALSE(SamePlacement(Pos.PositionHistory[k], Pos.GameBoard)) << "entry " << k;
        EXPECT_EQ(Pos.PositionHistory[k][36], Pawn) << "only d2 is spoiled";
    }
}

TEST_F(RulesPosition, PlacementComparisonLooksAtThePlayingCellsOnly) {
    SetInitialPosition();
    Board other = Pos.GameBoard;
    EXPECT_TRUE(SamePlacement(other, Pos.GameBoard));
    // 21 and 100 lie directly beside a1 and h8, so a comparison that runs one cell too far shows
    // here. 22 and 99 below catch one that stops short.
    other[0] = 1;
    other[21] = 0;
    other[100] = 5;
    EXPECT_TRUE(SamePlacement(other, Pos.GameBoard));
    other = Pos.GameBoard;
    other[22] = 0;
    EXPECT_FALSE(SamePlacement(other, Pos.GameBoard));
    other = Pos.GameBoard;
    other[99] = 0;
    EXPECT_FALSE(SamePlacement(other, Pos.GameBoard));
}

// The four knight moves, played as the game plays them (board change, then the history push),
// bring back the position of four moves before.
TEST_F(RulesPosition, KnightsOutAndBackEqualTheFourthHistoryEntry) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    const Board start = Pos.GameBoard;
    const Square moves[4][2] = {{28, 47}, {98, 77}, {47, 28}, {77, 98}};
    for (int i = 0; i < 4; ++i) {
        GameMoveUndo undo;
        MakeGameMove(moves[i][0], moves[i][1], 1, undo);
        PushHistory();
        EXPECT_TRUE(SamePlacement(Pos.ShownBoard, Pos.GameBoard));
    }
    // After four pushes, entry 4 is the start, 3 the board after Nf3, 2 after Nf6 and 1 after the
    // return to g1. Entry 5 is what stood in entry 1 before.
    EXPECT_TRUE(SamePlacement(Pos.PositionHistory[4], Pos.GameBoard));
    EXPECT_TRUE(SamePlacement(Pos.PositionHistory[4], start));
    for (int k : {1, 2, 3, 5}) EXPECT_FALSE(SamePlacement(Pos.PositionHistory[k], Pos.GameBoard)) << k;
    EXPECT_EQ(Pos.PositionHistory[3][47], Knight) << "after Nf3, before Nf6 was pushed";
}

TEST_F(RulesPosition, HistoryKeepsTwentyEntriesOldestDroppedFirst) {
    SetInitialPosition();
    // The entries carry their own numbers on d4, so after the push entry k must read k - 1 and the
    // last number is gone. 77 and 88 tell the shown board from the game board.
    for (int k = 1; k <= HistorySize; ++k) Pos.PositionHistory[k][55] = static_cast<int8_t>(k);
    Pos.ShownBoard[55] = 77;
    Pos.GameBoard[55] = 88;
    PushHistory();
    EXPECT_EQ(Pos.PositionHistory[1][55], 77);
    for (int k = 2; k <= HistorySize; ++k) EXPECT_EQ(Pos.PositionHistory[k][55], k - 1);
    EXPECT_EQ(Pos.ShownBoard[55], 88);
}

}  // namespace
}  // namespace zamu
