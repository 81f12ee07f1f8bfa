// The twelve piece drawings: outline, flood fill, details, all from tables.
#pragma once

namespace zamu {

void DrawWhiteKing(int file, int rank);
void DrawWhiteQueen(int file, int rank);
void DrawWhiteRook(int file, int rank);
void DrawWhiteBishop(int file, int rank);
void DrawWhiteKnight(int file, int rank);
void DrawWhitePawn(int file, int rank);
void DrawBlackKing(int file, int rank);
void DrawBlackQueen(int file, int rank);
void DrawBlackRook(int file, int rank);
void DrawBlackBishop(int file, int rank);
void DrawBlackKnight(int file, int rank);
void DrawBlackPawn(int file, int rank);

// Draws the glyph of a piece code (-6..-1, 1..6) on (file, rank); other codes draw nothing.
void DrawGlyph(int pieceCode, int file, int rank);

}  // namespace zamu
