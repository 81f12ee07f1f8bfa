// The generator's quick path: the same list as the plain make / check test / unmake filter,
// found without making the ordinary moves.
#pragma once

#include "rules/movegen.h"

namespace zamu {

// Fills MoveList[state.Ply] (count starting at 0) in the generator's fixed order and returns
// true, when the side to move is not in check and the other king is not attacked already.
// Otherwise returns false at once, having added nothing: such positions take the plain path.
bool GenerateQuickly(GenState& state);

}  // namespace zamu
