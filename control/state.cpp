/*
 * Fans one call out to seven subsystem resets, run in sequence.
 */
#include "book/book.h"
#include "control/gamelog.h"
#include "control/state.h"
#include "platform/backend.h"
#include "rules/position.h"
#include "search/search.h"

namespace zamu {

// Nothing registers itself: a new subsystem's reset must be added here.
void ResetAllState() {
    ResetPositionState();
    ResetSearchState();
    ResetEngineSettings();
    ResetGameState();
    ResetGameLogState();
    ResetBookState();
    ResetPlatformState();
}

}  // namespace zamu
