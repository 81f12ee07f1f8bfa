/*
 * Holds and resets the shared game state.
 */
#include "control/game_state.h"

#include "platform/files.h"

namespace zamu {

GameState Game;

void ResetGameState() {
    // Must come first: the assignment overwrites the handle.
    if (Game.GameRecordFile.Handle) TextFileClose(Game.GameRecordFile);
    Game = GameState{};
}

}  // namespace zamu
