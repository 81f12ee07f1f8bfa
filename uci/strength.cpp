// UCI_LimitStrength and UCI_Elo: a weaker player made of the think driver's own means, fewer
// plies, a shorter think and the varying choice among near-equal root moves.  Each step's
// rating was measured in matches at one second per move (bench/elo_calibration.md); a rating
// plays at the step nearest to it.
#include <algorithm>
#include <cstdlib>

#include "uci/uci.h"

namespace zamu {

namespace {

// The measured rating of each step, strongest last; the top step is the full engine.  One
// ply (about 240) is too weak to be worth offering.
constexpr StrengthStep StrengthSteps[] = {
    {680, 2, 0.25, true},
    {890, 3, 0.25, true},
    {1160, 4, 0.5, true},
    {1270, 5, 0.5, true},
    {1390, 6, 1.0, true},
    {1520, 0, 1.0, false},
};

}  // namespace

int ClampUciElo(int elo) { return std::clamp(elo, MinUciElo, MaxUciElo); }

StrengthStep StrengthFor(bool limited, int elo) {
    if (!limited) return StrengthSteps[std::size(StrengthSteps) - 1];
    elo = ClampUciElo(elo);
    StrengthStep step = StrengthSteps[0];
    for (const StrengthStep& s : StrengthSteps)
        if (std::abs(s.Elo - elo) < std::abs(step.Elo - elo)) step = s;
    return step;
}

}  // namespace zamu
