// The generator's quick path: the same list as the plain make / check test / unmake filter,
// found without making the ordinary moves.
#pragma once

#include "rules/movegen.h"

namespace zamu {

// Fills MoveList[state.Ply] (count starting at 0) in the generator's fixed order and returns
// true, in check or not, when the other king is not attacked already, does not stand next
// to the own king, and the side has one king only.  Otherwise returns false, having left the
// count at 0 and the board as it was: such positions take the plain path.
bool GenerateQuickly(GenState& state);

// The number of moves GenerateQuickly would list (at most MaxMoves; 0 when there is none),
// found without listing them, or -1 where it would return false.  The list is not touched.
int CountQuickly(GenState& state);

}  // namespace zamu
