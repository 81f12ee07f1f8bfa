// One reset for every subsystem's shared state, used between test cases.
#pragma once

#include "rules/settings.h"

namespace zamu {

// Resets every subsystem's shared state at once: position, search, game, book, surface.
void ResetAllState();

}  // namespace zamu
