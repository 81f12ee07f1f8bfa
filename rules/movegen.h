// The legal move generator and its legality filter (make, check test, unmake).
#pragma once

#include "rules/position.h"

namespace zamu {

// The state of one GenerateMoves call, shared by the routines it runs.
struct GenState {
    bool White = true;            // the side being generated
    int16_t Ply = 1;              // the ply whose MoveList receives the moves
    Square GenSquare = 0;         // the square whose piece is being generated
    int16_t MovedPiece = 0;       // set by MakeMove
    int16_t CapturedPiece = 0;    // set by MakeMove
    bool EnPassantTry = false;    // true only while an en-passant capture is being added
    bool GivesCheck = false;      // set by MakeMove
    int16_t SavedCount = 0;       // list count before a king step
    bool QueenSideStepOK = false;
    bool KingSideStepOK = false;
};

void MakeMove(GenState& state, Square from, Square to);
void UnmakeMove(GenState& state, Square from, Square to);
bool InCheck(const GenState& state);
bool InCheck(bool white);         // the same test for a side, outside a generation
void AddMove(GenState& state, Square from, Square to);

// What every GenerateMoves call runs first.  The search installs its time poll here (it counts
// the generated positions and stops the search on time); the rules alone poll nothing.
struct GeneratorHooks {
    void (*Poll)() = [] {};
};

extern GeneratorHooks GenHooks;

// Fills Pos.MoveList[ply] with the legal moves of one side, in the generator's fixed order.
// Its first step is GenHooks.Poll.
void GenerateMoves(bool white, int16_t ply);

// Whether from-to is one of the moves that the last GenerateMoves of ply 1 listed (none when
// that ply's count is Stalemate or Checkmate).
bool IsListedMove(Square from, Square to);

// The count GenerateMoves(white, ply) leaves in MoveList[ply] (1..MaxMoves, Stalemate or
// Checkmate), without its time poll and, where the quick path can, without listing the
// moves; otherwise the list of `ply` is made as GenerateMoves makes it.
int16_t CountMoves(bool white, int16_t ply);

}  // namespace zamu
