// The start of a game: play or set up, the screen frames, the board, a mate-in-N problem.
#pragma once

namespace zamu {

void SetupPosition();

}  // namespace zamu
