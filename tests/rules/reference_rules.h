// The reference generator of the rules tests: the rules written out plainly, without any of
// the engine generator's shortcuts.
#pragma once

#include "rules/movegen.h"

namespace zamu::reference {

// Fills MoveList[ply] with the legal moves of one side on GameBoard, in the generator's fixed
// order, reading EnPassantTarget[ply].
void GenerateMoves(bool white, int16_t ply);

bool RefInCheck(bool white);

}  // namespace zamu::reference
