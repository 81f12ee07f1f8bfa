// The reference search of the search tests: the recursive search and the root search (with
// the root rules and the line terms they use) written out plainly and kept as they were when
// the engine's moves were last checked by hand, so that the engine's faster search can be
// compared with it move for move and count for count.  It works on the same shared tables as
// the engine (Pos, Srch, Game) and uses the engine's generator, which has its own
// differential test.
#pragma once

#include <cstdint>

namespace zamu::reference {

// White-scale minimax below the root, as the engine's Search.
int16_t Search(bool white, int16_t ply, bool checked);

// One iteration over the root moves of MoveList[1], as the engine's RootSearch.
void RootSearch(bool white);

}  // namespace zamu::reference
