// What the time poll and the think driver share.  Private to search/.
#pragma once

#include <cstdint>

#include "rules/position.h"
#include "search/search.h"

namespace zamu {

// A small-Level rule's threshold in seconds, or 0 when the adapter has turned the rules off.
inline double SmallLevelThreshold(double seconds) { return Srch.SmallLevelRules ? seconds : 0.0; }

// Erases the positions count at (455, 455) and draws NodeCount in its place.
void ShowPositionsCount();

// NodeCount += NodeBatch; NodeBatch := 0.
void AddBatchToNodeCount();

// The time poll of a helper thread of the root search (search/parallel.cpp): it stops when
// the first thread tells the helpers to stop, on a stop request and at the deadline.
void PollHelper();

// Plays, scores and takes back root move `index` (search/root.cpp): its score goes to
// RootScore[index] (the old one stays when the search was stopped) and the bound of the root,
// PlyBest[1], takes it in.  True when the move mates.
bool SearchRootMove(bool white, int index, int count);

// The root moves after the first on the helper threads too, when there are any and the
// iteration is deep enough to pay (search/parallel.cpp); false when the iteration is left to
// the one thread.  The scores, the bound and StopSearch end as the one-thread search leaves
// them, see there.
bool SearchRootInParallel(bool white, int count);

// The replies at ply 2 to the first root move on all threads, with the value Search(white,
// 2, checked) gives (search/parallel.cpp).
int16_t SearchRepliesInParallel(bool white, bool checked);

// The steps of one node of Search (search/search.cpp), for a node searched on several
// threads: its replies in the order tried (entries of MoveList[ply] and their passes), the
// value it starts from, one reply tried, the cut-off test and the bound it gives the ply below.
struct NodeOrder {
    int Count = 0;
    uint8_t Index[MaxMoves + 1];
    uint8_t Pass[MaxMoves + 1];
};
void OrderNode(bool white, int ply, bool checked, NodeOrder& order);
int StartingBest(bool white, int ply);
int16_t TryReply(bool white, int ply, int index, int pass);
bool NodeCutsOff(bool white, int ply, int best);
void RaiseNodeBound(bool white, int ply, int best);

// The time limits of the poll, without its count and its screen (search/poll.cpp).
bool TimeLimitReached();

}  // namespace zamu
