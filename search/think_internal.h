// What the time poll and the think driver share.  Private to search/.
#pragma once

#include "search/search.h"

namespace zamu {

// A small-Level rule's threshold in seconds, or 0 when the adapter has turned the rules off.
inline double SmallLevelThreshold(double seconds) { return Srch.SmallLevelRules ? seconds : 0.0; }

// Erases the positions count at (455, 455) and draws NodeCount in its place.
void ShowPositionsCount();

// NodeCount += NodeBatch; NodeBatch := 0.  A count past the 32-bit range (a very long think)
// wraps around instead of overflowing.
void AddBatchToNodeCount();

}  // namespace zamu
