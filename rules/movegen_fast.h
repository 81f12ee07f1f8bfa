// The generator's quick path: the same list as the plain make / check test / unmake filter,
// found without making the ordinary moves.
#pragma once

#include "rules/movegen.h"

namespace zamu {

// Fills MoveList[state.Ply] (count starting at 0) in the generator's fixed order and returns
// true, in check or not, when the other king is not attacked already and does not stand next
// to the own king.  Otherwise returns false at once, having added nothing: such positions
// take the plain path.
bool GenerateQuickly(GenState& state);

}  // namespace zamu
