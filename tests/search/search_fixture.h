// Test helpers for the engine: a few independent probes of a position (positions are loaded
// with tests/support/positions.h).
#pragma once

#include <string>

#include "rules/position.h"
#include "tests/support/positions.h"

namespace zamu::testing {

// The index of the move "e2e4" in MoveList[ply], or 0 when it is not there.
int IndexOf(int ply, const std::string& move);

// Sets the search state as Think does before its first iteration (material, lone kings,
// RunningEval = MaterialBalance, PawnAdvanceBonus) and generates ply 1 for `white`.
void PrepareRoot(bool white);

// The number of replies after the game move `move` of `white`, counted with the rules' own
// game-move make and unmake (not the search's).
int RepliesAfter(bool white, const std::string& move);

// True when `white` can force checkmate within `moves` of its own moves from the position on
// GameBoard (EnPassantTarget[ply] set), by brute force over the rules' game moves.
bool ForcesMate(bool white, int moves, int ply = 1);

// True when the move of `white` mates at once or leaves the opponent only replies after which
// `white` forces mate within `moves` - 1 further moves.
bool MoveForcesMate(bool white, const Move& move, int moves);

}  // namespace zamu::testing
