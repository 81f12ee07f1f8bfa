// Placeholder definitions until the board display is written. Delete as implemented.
#include "display/board.h"
#include "display/glyphs.h"

namespace zamu {
// Empty bodies let callers link and run with nothing drawn. The piece functions and DrawGlyph have
// the same signatures as the definitions in glyphs.cpp, so one program can link only one of the
// two sets.
void DrawSquare(int, int) {}
void DrawPieceOnSquare(Square) {}
void DrawMarker(Square) {}
void DrawCursor(Square) {}
void RedrawChanged() {}
void DrawWhiteKing(int, int) {}
void DrawWhiteQueen(int, int) {}
void DrawWhiteRook(int, int) {}
void DrawWhiteBishop(int, int) {}
void DrawWhiteKnight(int, int) {}
void DrawWhitePawn(int, int) {}
void DrawBlackKing(int, int) {}
void DrawBlackQueen(int, int) {}
void DrawBlackRook(int, int) {}
void DrawBlackBishop(int, int) {}
void DrawBlackKnight(int, int) {}
void DrawBlackPawn(int, int) {}
void DrawGlyph(int, int, int) {}
}  // namespace zamu
