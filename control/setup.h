// The start of a game: play or set up, the screen frames, the board, a mate-in-N problem.
#pragma once

namespace zamu {

void SetupPosition();

// The first game of a run given a start position (--fen, --mate): the screen as for any game
// and the position as if set up, with no question asked.  False when there is none (any more).
bool SetupGivenPosition();

}  // namespace zamu
