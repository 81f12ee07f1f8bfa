// The hand-written opening and positional rules for the root moves.  Private to search/.
#pragma once

#include "search/line_move.h"

namespace zamu::line {

// The change on White's scale that the rules give a root move (piece and captured as they
// stood before it, with GameBoard[From] already emptied and the king squares unchanged).
// Reads MoveNumber, MaterialBalance, PawnAdvanceBonus and the two king squares.
int RootRulesChange(const LineMove& m);

}  // namespace zamu::line
