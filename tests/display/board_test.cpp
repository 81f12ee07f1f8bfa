#include "display/board.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include "control/game_state.h"
#include "tests/display/screen_probe.h"

namespace zamu::testing {
namespace {

class BoardDisplay : public ::testing::Test {
protected:
    void SetUp() override { backend = &InstallFakeBackend(); }
    FakeBackend* backend = nullptr;
};

// Counts the pixels of the screen that differ from colour 0 outside the given cell.
int PaintedOutsideCell(Square sq) {
    int painted = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const bool inside = x >= CellX(sq) && x < CellX(sq) + 55 && y >= CellY(sq) && y < CellY(sq) + 55;
            if (!inside && Pixel(x, y) != 0) ++painted;
        }
    return painted;
}

TEST_F(BoardDisplay, EverySquareFillsExactlyItsCellInItsColour) {
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            const Square sq = SquareOf(file, rank);
            FillScreen(0);
            DrawSquare(file, rank);
            SCOPED_TRACE(SquareName(sq));
            EXPECT_EQ(PaintedOutsideCell(sq), 0);
            int wrong = 0;
            for (int dy = 0; dy < 55; ++dy)
                for (int dx = 0; dx < 55; ++dx) wrong += CellPixel(sq, dx, dy) != CellColour(sq);
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(BoardDisplay, WholeBoardSitsAt3To442WithA1Dark) {
    ClearPlayingSquares(Pos.GameBoard);
    DrawWholeBoard();
    EXPECT_EQ(Pixel(3, 388), DarkSquare);     // a1's top-left pixel
    EXPECT_EQ(Pixel(57, 442), DarkSquare);    // a1's bottom-right pixel
    EXPECT_EQ(Pixel(58, 442), LightSquare);   // b1
    EXPECT_EQ(Pixel(3, 3), LightSquare);      // a8
    EXPECT_EQ(Pixel(388, 3), DarkSquare);     // h8
    EXPECT_EQ(Pixel(442, 442), LightSquare);  // h1's bottom-right pixel
    // No grid lines, no labels: the board ends exactly at its edges.
    for (int i = 0; i < 446; ++i) {
        EXPECT_EQ(Pixel(2, i), 0) << i;
        EXPECT_EQ(Pixel(443, i), 0) << i;
        EXPECT_EQ(Pixel(i, 2), 0) << i;
        EXPECT_EQ(Pixel(i, 443), 0) << i;
    }
}

TEST_F(BoardDisplay, OffBoardCellsAreNeverPainted) {
    for (int cell = 1; cell <= BoardCells; ++cell) {
        if (!IsPlayingSquare(cell)) DrawPieceOnSquare(static_cast<Square>(cell));
    }
    // A playing square that holds OffBoard is left alone too, background included.
    Pos.GameBoard[36] = OffBoard;
    DrawPieceOnSquare(36);
    EXPECT_EQ(TakePicture(), Picture(ScreenWidth * ScreenHeight, 0));
}

TEST_F(BoardDisplay, EmptyCellIsPaintedPlain) {
    Pos.GameBoard[45] = Empty;
    FillScreen(1);
    DrawPieceOnSquare(45);
    int wrong = 0;
    for (int dy = 0; dy < 55; ++dy)
        for (int dx = 0; dx < 55; ++dx) wrong += CellPixel(45, dx, dy) != CellColour(45);
    EXPECT_EQ(wrong, 0);
}

struct FrameCase {
    const char* name;
    void (*draw)(Square);
    int colour;
};

class SquareFrame : public BoardDisplay, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SquareFrame, CoversTheThreeOuterRingsAndVanishesOnRepaint) {
    const FrameCase& frame = GetParam();
    Pos.GameBoard[26] = King;     // a piece inside, on a light cell
    Pos.GameBoard[96] = -King;    // and one on a dark cell
    Pos.GameBoard[45] = Empty;
    for (Square sq : {Square{26}, Square{96}, Square{45}, Square{22}, Square{99}}) {
        SCOPED_TRACE(SquareName(sq));
        FillScreen(0);
        DrawPieceOnSquare(sq);
        const Picture before = TakePicture();
        frame.draw(sq);
        EXPECT_EQ(PaintedOutsideCell(sq), 0);
        int wrongRing = 0, touchedInside = 0;
        for (int dy = 0; dy < 55; ++dy)
            for (int dx = 0; dx < 55; ++dx) {
                const int x = CellX(sq) + dx, y = CellY(sq) + dy;
                if (RingOf(dx, dy) < 3)
                    wrongRing += Pixel(x, y) != frame.colour;
                else
                    touchedInside += Pixel(x, y) != PixelOf(before, x, y);
            }
        EXPECT_EQ(wrongRing, 0);
        EXPECT_EQ(touchedInside, 0);
        DrawPieceOnSquare(sq);
        EXPECT_EQ(TakePicture(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(MarkerAndCursor, SquareFrame,
                         ::testing::Values(FrameCase{"Marker", DrawMarker, 9},
                                           FrameCase{"Cursor", DrawCursor, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// RedrawChanged
// ---------------------------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    bool autoplay;
    bool sideToMove;
    bool humanSide;
    long hundredths;
};

class RedrawPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(RedrawPause, WaitsAccordingToWhoMoved) {
    const PauseCase& c = GetParam();
    FakeBackend& backend = InstallFakeBackend();
    Game.Autoplay = c.autoplay;
    Pos.SideToMove = c.sideToMove;
    Game.HumanSide = c.humanSide;
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    Pos.GameBoard[56] = Pawn;   // one changed square, so both passes have work
    Pos.GameBoard[36] = Empty;
    const long start = backend.TimeHundredths;
    RedrawChanged(Game.Autoplay, Game.HumanSide);
    const long waited = backend.TimeHundredths - start;
    if (c.hundredths == 0) {
        EXPECT_EQ(waited, 0);
    } else {
        EXPECT_GE(waited, c.hundredths);
        EXPECT_LT(waited, c.hundredths + 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WhoMoved, RedrawPause,
    ::testing::Values(PauseCase{"HumanMove", false, true, true, 0},
                      PauseCase{"HumanPlaysBlack", false, false, false, 0},
                      PauseCase{"ComputerMove", false, false, true, 50},
                      PauseCase{"ComputerPlaysWhite", false, true, false, 50},
                      PauseCase{"AutoplayAsHuman", true, true, true, 25},
                      PauseCase{"AutoplayAsComputer", true, true, false, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// Which cells show the marker colour at their corner pixel, and which were repainted.
std::vector<Square> SquaresWithCorner(const Picture& picture, int colour) {
    std::vector<Square> found;
    for (int sq = 22; sq <= 99; ++sq) {
        if (!IsPlayingSquare(sq)) continue;
        const Square s = static_cast<Square>(sq);
        if (PixelOf(picture, CellX(s), CellY(s)) == colour) found.push_back(s);
    }
    return found;
}

std::vector<Square> RepaintedSquares() {
    std::vector<Square> found;
    for (int sq = 22; sq <= 99; ++sq) {
        if (!IsPlayingSquare(sq)) continue;
        const Square s = static_cast<Square>(sq);
        if (CellPixel(s, 0, 0) == CellColour(s)) found.push_back(s);
    }
    return found;
}

TEST(RedrawChanged, CastlingFramesAndRepaintsExactlyFourSquares) {
    SnapshotBackend& backend = InstallSnapshotBackend();
    Pos.SideToMove = false;    // the computer's move: framed for half a second
    Game.HumanSide = true;
    SetPosition({{26, King}, {29, Rook}, {96, -King}});
    DrawWholeBoard();
    Pos.GameBoard[26] = Empty;
    Pos.GameBoard[29] = Empty;
    Pos.GameBoard[28] = King;
    Pos.GameBoard[27] = Rook;
    FillScreen(1);   // anything repainted shows its own colour again

    RedrawChanged(Game.Autoplay, Game.HumanSide);

    const std::vector<Square> castling{26, 27, 28, 29};
    ASSERT_FALSE(backend.DuringPause.empty());
    EXPECT_EQ(SquaresWithCorner(backend.DuringPause, 9), castling);
    EXPECT_EQ(RepaintedSquares(), castling);
    // The king and the rook stand on their new squares once the pause is over.
    EXPECT_EQ(CellPixel(28, 12, 17), 0);   // the king's outline start
    EXPECT_EQ(CellPixel(26, 12, 17), CellColour(26));
    // ShownBoard is left for the caller to update.
    EXPECT_EQ(Pos.ShownBoard[26], King);
}

TEST(RedrawChanged, TheOldPieceStaysVisibleInsideTheMarker) {
    SnapshotBackend& backend = InstallSnapshotBackend();
    Game.Autoplay = true;
    SetPosition({{26, King}, {96, -King}, {36, Pawn}});
    DrawWholeBoard();
    const Picture before = TakePicture();
    Pos.GameBoard[36] = Empty;
    Pos.GameBoard[56] = Pawn;
    RedrawChanged(Game.Autoplay, Game.HumanSide);
    ASSERT_FALSE(backend.DuringPause.empty());
    // Inside the frame, e2 still shows its pawn during the pause.
    for (int dy = 3; dy < 52; ++dy)
        for (int dx = 3; dx < 52; ++dx)
            ASSERT_EQ(PixelOf(backend.DuringPause, CellX(36) + dx, CellY(36) + dy),
                      PixelOf(before, CellX(36) + dx, CellY(36) + dy));
    // Afterwards e2 is a plain cell and e4 holds the pawn.
    EXPECT_EQ(CellPixel(36, 15, 43), CellColour(36));
    EXPECT_EQ(CellPixel(56, 15, 43), 0);
}

TEST(RedrawChanged, RepeatsUntilShownBoardIsUpdatedAndPausesEvenWithNothingToDo) {
    FakeBackend& backend = InstallFakeBackend();
    Pos.SideToMove = false;
    Game.HumanSide = true;
    SetPosition({{26, King}, {96, -King}});
    Pos.GameBoard[55] = Queen;
    for (int round = 0; round < 2; ++round) {
        FillScreen(1);
        RedrawChanged(Game.Autoplay, Game.HumanSide);
        EXPECT_EQ(RepaintedSquares(), std::vector<Square>{55}) << round;
    }
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    FillScreen(1);
    const long start = backend.TimeHundredths;
    RedrawChanged(Game.Autoplay, Game.HumanSide);
    EXPECT_EQ(TakePicture(), Picture(ScreenWidth * ScreenHeight, 1));
    EXPECT_GE(backend.TimeHundredths - start, 50);
}

}  // namespace
}  // namespace zamu::testing

namespace zamu {
namespace {

// The key script's {click e2} aims at the centre of the cell the board draws for e2, and the
// move entry finds e2 there; the board's frame and the strip beside it are no square.
TEST(BoardGeometry, ClickTargetsAndTheDrawnCellsAgree) {
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            const Square sq = SquareOf(file, rank);
            EXPECT_EQ(SquareAtPixel(BoardCellCentreX(file), BoardCellCentreY(rank)), sq);
            EXPECT_EQ(SquareAtPixel(CellLeft(file), CellTop(rank)), sq);
            EXPECT_EQ(SquareAtPixel(CellLeft(file) + 54, CellTop(rank) + 54), sq);
        }
    }
    for (auto [x, y] : {std::pair{2, 100}, {443, 100}, {100, 2}, {100, 443}, {500, 300}, {639, 479}})
        EXPECT_EQ(SquareAtPixel(x, y), 0) << x << "," << y;
}

}  // namespace
}  // namespace zamu
