// The replies at the last ply of a normal iteration.  There the search needs of the reply
// list only whether it is empty (and then whether it is mate or stalemate) and whether one of
// the replies lands on the square the last move arrived on; it never walks the list.  So
// instead of the whole list with its check bytes, one legal reply is looked for, and the
// pieces that could take on the arrival square are tried one by one.  Private to search/.
#pragma once

#include <cstdint>

#include "rules/position.h"

namespace zamu::line {

// What GenerateMoves(white, ply) would tell the last ply: Checkmate, Stalemate or, when the
// side has a legal move, 1; and in `landsOn` whether a legal move lands on `arrival`, which
// holds a piece of the other side.  `checked` says whether the side's king stands attacked:
// after a legal move that is whether the move gave check (its Score byte is 1), since a
// legal move never leaves the two kings side by side.  Runs PollTime first, as every
// generation does.  Leaves MoveList[ply] untouched.  Exact as long as the side has at most
// MaxMoves legal moves (the list would be cut there), see ListCannotOverflow.
int16_t LastPlyReplies(bool white, int16_t ply, Square arrival, bool checked, bool& landsOn);

// True when no position within `depth` plies of the one on GameBoard can give either side
// more than MaxMoves legal moves: every piece at its greatest mobility, and as many pawns
// made queens as each side's moves in the line can promote.
bool ListCannotOverflow(int depth);

}  // namespace zamu::line
