// The test positions: read by the program's FEN reader, and the unchecked set-up boards.
#include "tests/support/positions.h"

#include <gtest/gtest.h>

#include "control/game_state.h"
#include "tests/support/fake_backend.h"

namespace zamu::testing {
namespace {

class TestPositions : public ::testing::Test {
protected:
    void SetUp() override { InstallFakeBackend(); }
};

TEST_F(TestPositions, FensAreReadByTheProgramsReader) {
    std::string why;
    ASSERT_TRUE(LoadFen("4k3/8/8/3pP3/8/8/8/R3K1R1 w KQ d6", &why)) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(PlacementText(), "....k.../......../......../...pP.../......../......../......../R...K.R.");
    EXPECT_EQ(Pos.WhiteKingSquare, Sq("e1"));
    EXPECT_EQ(Pos.BlackKingSquare, Sq("e8"));
    EXPECT_EQ(Pos.EnPassantTarget[1], Sq("d6"));
    EXPECT_FALSE(Pos.WhiteRookA1Moved);
    EXPECT_TRUE(Pos.WhiteRookH1Moved) << "no rook on h1: the reader drops the right";
    EXPECT_FALSE(Pos.WhiteKingMoved);
    EXPECT_TRUE(Pos.BlackKingMoved);

    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/4K3 b"));   // castling and en passant may be left out
    EXPECT_FALSE(Pos.SideToMove);
}

TEST_F(TestPositions, RefusedFensSayWhyAndLeaveThePositionAlone) {
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/4K3 w - -"));
    const Board before = Pos.GameBoard;
    for (const char* fen : {"4k3/8/8/8/8/8/8/4KK2 w - -", "8/8/8/8/8/8/8/8 w - -",
                            "4k3/8/8/8/8/8/8/P3K3 w - -", "4k3/8/8/8/8/8/8/4K3 x - -", "4k3/8/8/8"}) {
        std::string why;
        EXPECT_FALSE(LoadFen(fen, &why)) << fen;
        EXPECT_FALSE(why.empty()) << fen;
        EXPECT_EQ(Pos.GameBoard, before) << fen;
    }
}

// The set-up boards the reader refuses; their castling rights and en-passant squares are still
// judged on the board as it stands.
TEST_F(TestPositions, UncheckedFensTakeAnyBoard) {
    ASSERT_TRUE(LoadUncheckedFen("k3k3/8/8/8/8/8/8/P3K2R b K -"));
    EXPECT_EQ(PlacementText(), "k...k.../......../......../......../......../......../......../P...K..R");
    EXPECT_FALSE(Pos.SideToMove);
    EXPECT_EQ(Pos.WhiteKingSquare, Sq("e1"));
    EXPECT_FALSE(Pos.WhiteRookH1Moved);
    EXPECT_TRUE(Pos.WhiteRookA1Moved);

    Pos.WhiteKingSquare = 55;
    ASSERT_TRUE(LoadUncheckedFen("8/8/8/8/8/8/8/8 w - e3"));
    EXPECT_EQ(Pos.WhiteKingSquare, 55) << "no white king: its square stays";
    EXPECT_EQ(Pos.EnPassantTarget[1], 0) << "no pawn passed e3";
    EXPECT_FALSE(LoadUncheckedFen("8/8/8/8/8/8/8/7 w - -"));
    EXPECT_FALSE(LoadUncheckedFen("8/8/8/8/8/8/8/8 w KX -"));
}

// The engine tests' placements keep the side to move and the game's move number and text.
TEST_F(TestPositions, PlacementsKeepTheSideAndTheGameValues) {
    Pos.SideToMove = false;
    Game.MoveNumber = 33;
    Game.MoveText = "e2e4";
    Pos.EnPassantTarget[5] = 44;
    LoadPlacement("r3k2r/8/8/8/3Pp3/8/8/4K3", "kq", Sq("d3"));
    EXPECT_FALSE(Pos.SideToMove);
    EXPECT_EQ(Game.MoveNumber, 33);
    EXPECT_EQ(Game.MoveText, "e2e4");
    EXPECT_EQ(Pos.EnPassantTarget[1], Sq("d3"));
    EXPECT_EQ(Pos.EnPassantTarget[5], 0);
    EXPECT_FALSE(Pos.BlackKingMoved);
    EXPECT_TRUE(Pos.WhiteKingMoved);
    EXPECT_THROW(LoadPlacement("8/8/8/8/8/8/8/8"), std::invalid_argument);
}

}  // namespace
}  // namespace zamu::testing
