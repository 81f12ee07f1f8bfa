// The board on the screen: 55-pixel cells, the two square frames, the changed-square redraw.
#pragma once

#include "platform/keyboard.h"
#include "rules/position.h"

namespace zamu {

// Top-left pixel of the cell of (file, rank), both 1..8.
constexpr int CellLeft(int file) { return BoardCellLeft(file); }
constexpr int CellTop(int rank) { return BoardCellTop(rank); }

// The playing square whose cell holds the picture pixel (x, y); 0 off the board.
Square SquareAtPixel(int x, int y);

void DrawSquare(int file, int rank);
void DrawPieceOnSquare(Square sq);
void DrawMarker(Square sq);    // light-blue frame, three pixels wide
void DrawCursor(Square sq);    // the same frame in yellow
// Frames, pauses and repaints the squares where the boards differ.  The pause is a quarter
// second in autoplay, half a second when the side to move is not the human's (`humanSide`,
// true = White): the computer's move stays framed long enough to be seen.
void RedrawChanged(bool autoplay, bool humanSide);

}  // namespace zamu
