#include "book/book.h"
#include "control/state.h"
#include "platform/platform.h"
#include "rules/position.h"
#include "search/search.h"

namespace zamu {

void ResetAllState() {
    ResetPositionState();
    ResetSearchState();
    ResetGameState();
    ResetBookState();
    ResetPlatformState();
}

}  // namespace zamu
