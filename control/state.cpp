#include "book/book.h"
#include "control/settings.h"
#include "platform/platform.h"
#include "rules/position.h"
#include "search/search.h"

namespace zamu {

GameState Game;

void ResetGameState() {
    if (Game.GameRecordFile.Handle) TextFileClose(Game.GameRecordFile);
    Game = GameState{};
}

void ResetAllState() {
    ResetPositionState();
    ResetSearchState();
    ResetGameState();
    ResetBookState();
    ResetPlatformState();
}

}  // namespace zamu
