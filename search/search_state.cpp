// The one instance of the search tables and their reset.
#include "platform/clock.h"
#include "search/search.h"

namespace zamu {

// Holds one set of search tables per thread and puts the calling thread's set back to its starting
// values. The static members (texts, stop request, report hook) are shared, so a reset on one
// thread clears them for all threads.
constinit thread_local SearchTables Srch;

namespace {
constexpr size_t TextCapacity = 64;   // the think texts are rebuilt without allocating
}

void ResetSearchState() {
    Srch.RunningEval = 0;
    Srch.MaterialBalance = 0;
    Srch.MaxDepth = 1;
    Srch.MatePhase = false;
    Srch.NarrowMateSearch = false;
    Srch.StopSearch = false;
    Srch.LoneWhiteKing = false;
    Srch.LoneBlackKing = false;
    Srch.QuickLastPly = false;
    for (auto& best : Srch.PlyBest) best = 0;
    for (auto& score : Srch.RootScore) score = 0;
    for (auto& bonus : Srch.RootBonus) bonus = 0;
    Srch.PrunedRootMoves = 0;
    Srch.PawnAdvanceBonus = 0;
    Srch.MoveNumber = 0;
    Srch.RootText.clear();
    Srch.SearchStartTime = TimeOfDay{};
    Srch.NodeBatch = 0;
    Srch.NodeCount = 0;
    Srch.ShownScore = 0;
    Srch.BestRootIndex = 1;
    Srch.StatusText.assign(1, ' ');   // NewGame shows a blank status line
    Srch.PositionsText.clear();
    // Clearing a string keeps its buffer, so after the first reset these calls normally find the
    // room already there.
    Srch.RootText.reserve(TextCapacity);
    Srch.StatusText.reserve(TextCapacity);
    Srch.PositionsText.reserve(TextCapacity);
    Srch.Deadline = 0.0;
    Srch.SmallLevelRules = true;
    Srch.SteadyStart = -1.0;
    Srch.ExternalStop.store(false);
    Srch.IterationDone = nullptr;
    Srch.CompletedDepth = 0;
    Srch.MateFound = false;
    // Zeroing the count is enough: RestrictRootMoves returns at once on it, so old entries are not
    // read.
    Srch.SearchMoves.Count = 0;
    InstallTimePoll();
}

}  // namespace zamu
