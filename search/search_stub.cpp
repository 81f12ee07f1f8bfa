// Placeholder definitions until the engine is written. Delete as implemented.
#include "search/search.h"

namespace zamu {
SearchTables Srch;
int16_t Search(bool, int16_t, bool) { return 0; }
void RootSearch(bool) {}
void Think(bool, Move& bestMove, int16_t& bestScore) { bestMove = Move{}; bestScore = 0; }
double ElapsedTime() { return 0.0; }
void PollTime() {}
void ResetSearchState() {}
}  // namespace zamu
