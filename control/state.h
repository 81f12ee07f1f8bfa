// One reset for every subsystem's shared state, used between test cases.
#pragma once

#include "control/game_state.h"
#include "rules/engine_settings.h"

namespace zamu {

// Resets every subsystem's shared state at once: position, search, engine settings, game,
// book, surface.
void ResetAllState();

}  // namespace zamu
