// What the time poll and the think driver share.  Private to search/.
#pragma once

namespace zamu {

// Erases the positions count at (455, 455) and draws NodeCount in its place.
void ShowPositionsCount();

// NodeCount += NodeBatch; NodeBatch := 0.
void AddBatchToNodeCount();

}  // namespace zamu
