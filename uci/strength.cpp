// UCI_LimitStrength and UCI_Elo: a weaker player made of the think driver's own means, fewer
// plies, a shorter think and the varying choice among near-equal root moves.  Each step of
// the table was measured in matches at one second per move (bench/elo_calibration.md); a
// rating between two steps plays as the weaker of them, so that the engine is never stronger
// than the rating it was given.
#include <algorithm>

#include "uci/uci.h"

namespace zamu {

namespace {

// Strongest last; the top step is the full engine.
constexpr StrengthStep StrengthSteps[] = {
    {MinUciElo, 1, 0.25, true},
    {800, 2, 0.25, true},
    {1000, 3, 0.25, true},
    {1150, 4, 0.5, true},
    {1300, 5, 0.5, true},
    {1450, 6, 1.0, true},
    {MaxUciElo, 0, 1.0, false},
};

}  // namespace

int ClampUciElo(int elo) { return std::clamp(elo, MinUciElo, MaxUciElo); }

StrengthStep StrengthFor(bool limited, int elo) {
    if (!limited) return StrengthSteps[std::size(StrengthSteps) - 1];
    elo = ClampUciElo(elo);
    StrengthStep step = StrengthSteps[0];
    for (const StrengthStep& s : StrengthSteps)
        if (s.Elo <= elo) step = s;
    return step;
}

}  // namespace zamu
