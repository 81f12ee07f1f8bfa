// The board on the screen.  The display keeps no state: ShownBoard records what the screen
// shows and GameBoard what it should show; RedrawChanged repaints where they differ.
#include "display/board.h"

#include "display/glyphs.h"
#include "platform/clock.h"
#include "platform/surface.h"

namespace zamu {

namespace {

constexpr int CellSize = 55;
constexpr int DarkSquareColor = 6;
constexpr int LightSquareColor = 7;
constexpr int MarkerColor = 9;
constexpr int CursorColor = 14;
constexpr int AutoplayPauseHundredths = 25;
constexpr int ComputerMovePauseHundredths = 50;

struct Step {
    int dx;
    int dy;
};

// An inward spiral that covers the three outermost pixel rings of a cell and nothing else,
// so repainting the cell removes it completely.
constexpr Step FrameSpiral[] = {
    {54, 0}, {0, 54}, {-54, 0}, {0, -53}, {53, 0}, {0, 52},
    {-52, 0}, {0, -51}, {51, 0}, {0, 50}, {-50, 0}, {0, -49},
};

void DrawFrame(Square sq, int color) {
    SetColor(color);
    MoveTo(CellLeft(FileOf(sq)), CellTop(RankOf(sq)));
    for (const Step& step : FrameSpiral) LineRel(step.dx, step.dy);
}

bool Differs(int sq) { return Pos.ShownBoard[sq] != Pos.GameBoard[sq]; }

// A computer move stays framed long enough to be seen; the human's own move needs no pause.
void PauseBeforeRepaint(bool autoplay, bool humanSide) {
    if (autoplay)
        WaitHundredths(AutoplayPauseHundredths);
    else if (Pos.SideToMove != humanSide)
        WaitHundredths(ComputerMovePauseHundredths);
}

}  // namespace

void DrawSquare(int file, int rank) {
    const int x0 = CellLeft(file);
    const int y0 = CellTop(rank);
    SetColor((file + rank) % 2 == 0 ? DarkSquareColor : LightSquareColor);
    MoveTo(x0, y0);
    for (int y = y0; y < y0 + CellSize; ++y) Line(x0, y, x0 + CellSize - 1, y);
}

void DrawPieceOnSquare(Square sq) {
    if (sq < 1 || sq > BoardCells) return;
    const PieceCode code = Pos.GameBoard[sq];
    // Every piece code and an empty cell are below 10; OffBoard is not, and is never painted.
    if (code >= 10) return;
    DrawSquare(FileOf(sq), RankOf(sq));
    DrawGlyph(code, FileOf(sq), RankOf(sq));
}

Square SquareAtPixel(int x, int y) {
    const int left = CellLeft(1), top = CellTop(8);
    if (x < left || y < top || x >= left + 8 * CellSize || y >= top + 8 * CellSize) return 0;
    const int file = (x - left) / CellSize + 1;
    const int rank = 8 - (y - top) / CellSize;
    return SquareOf(file, rank);
}

void DrawMarker(Square sq) { DrawFrame(sq, MarkerColor); }

void DrawCursor(Square sq) { DrawFrame(sq, CursorColor); }

void RedrawChanged(bool autoplay, bool humanSide) {
    for (int sq = 22; sq <= 99; ++sq)
        if (Differs(sq)) DrawMarker(static_cast<Square>(sq));
    PauseBeforeRepaint(autoplay, humanSide);
    for (int sq = 22; sq <= 99; ++sq)
        if (Differs(sq)) DrawPieceOnSquare(static_cast<Square>(sq));
}

}  // namespace zamu
