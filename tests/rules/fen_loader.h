// Test-only position set-up from the placement, side, castling and en-passant fields of a FEN.
#pragma once

#include <string>

namespace zamu::rules_test {

// Puts the position on GameBoard with king squares, SideToMove, the six castling flags (a
// missing right marks that king or rook as moved) and EnPassantTarget[1].  Returns false, and
// may leave the board half set up, when the text cannot be read.
bool LoadFen(const std::string& fen);

// The placement field of the position on GameBoard, for failure messages.
std::string PlacementText();

}  // namespace zamu::rules_test
