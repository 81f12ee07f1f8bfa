// The board on the screen: 55-pixel cells, the two square frames, the changed-square redraw.
#pragma once

#include "rules/position.h"

namespace zamu {

// Top-left pixel of the cell of (file, rank), both 1..8.
constexpr int CellLeft(int file) { return 55 * file - 52; }
constexpr int CellTop(int rank) { return 443 - 55 * rank; }

void DrawSquare(int file, int rank);
void DrawPieceOnSquare(Square sq);
void DrawMarker(Square sq);    // light-blue frame, three pixels wide
void DrawCursor(Square sq);    // the same frame in yellow
void RedrawChanged();          // frames, pauses and repaints the squares where the boards differ

}  // namespace zamu
