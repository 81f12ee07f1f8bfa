// Test helpers for the engine: a board loader and a few independent probes of a position.
#pragma once

#include <string>

#include "rules/position.h"

namespace zamu::testing {

// Sets up GameBoard from a placement in the usual notation (rank 8 first, "/" between ranks,
// digits for empty squares, KQRBNP white and kqrbnp black), the king squares, ply 1's
// en-passant target and the castling flags: `castling` names the rights that remain
// ("KQkq", "K", "" ...), every other king or rook counts as moved.  The history is
// invalidated.  Throws std::invalid_argument on a malformed placement.
void LoadPlacement(const std::string& placement, const std::string& castling = "",
                   Square enPassant = 0);

// "e2" -> 36.
Square Sq(const std::string& name);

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
