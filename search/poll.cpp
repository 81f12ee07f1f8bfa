// The thinking clock and the time poll that every move generation runs first.
#include <cstdint>
#include <cstdio>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "search/think_internal.h"

namespace zamu {

namespace {

constexpr int BatchSize = 137;           // positions per batch of the poll
constexpr int RedrawEvery = 17;          // the count on screen moves every 17 batches
constexpr double KeyStopAfter = 30.0;    // a key stops the search only after this much thinking
constexpr double LimitsFromLevel = 0.5;  // the in-search time limits need a Level above this
constexpr double HardLimitFactor = 2.5;
constexpr double MatePhaseShare = 3.5;   // the mate hunt gets Level / 3.5

long Hundredths(long hour, const TimeOfDay& t) {
    return ((hour * 60 + t.Minute) * 60 + t.Second) * 100L + t.Hundredths;
}

}  // namespace

// Seconds since the start of Think; the clock may have passed midnight once.  Counted in
// whole hundredths, so a difference of exactly two seconds is exactly 2.0.  The engine
// adapter counts on the steady clock from its own start instead.
double ElapsedTime() {
    if (Srch.SteadyStart >= 0) return SteadySeconds() - Srch.SteadyStart;
    const TimeOfDay now = GetTime();
    const TimeOfDay& start = Srch.SearchStartTime;
    long hour = now.Hour;
    if (hour < start.Hour) hour += 24;
    return static_cast<double>(Hundredths(hour, now) - Hundredths(start.Hour, start)) / 100.0;
}

void AddBatchToNodeCount() {
    Srch.NodeCount += Srch.NodeBatch;
    Srch.NodeBatch = 0;
}

void ShowPositionsCount() {
    SetColor(0);
    OutTextXY(455, 455, Srch.PositionsText);
    char text[32];
    std::snprintf(text, sizeof text, "%lld positions", static_cast<long long>(Srch.NodeCount));
    Srch.PositionsText = text;
    SetColor(9);
    OutTextXY(455, 455, Srch.PositionsText);
}

void InstallTimePoll() { GenHooks.Poll = PollTime; }

// Each limit that is on reads the clock; one that is off does not (in the browser a reading
// costs as much as generating a position).
bool TimeLimitReached() {
    const double level = Engine.Level;
    const bool limitsOn = level > SmallLevelThreshold(LimitsFromLevel);
    // Soft limit: the time per move, unless a mate was found in this game.
    if (!Engine.ExtendedTime && Engine.MateDepth == 0 && limitsOn && ElapsedTime() > level)
        return true;
    // Hard limit, also with ExtendedTime.
    if (Engine.MateDepth == 0 && limitsOn && ElapsedTime() > HardLimitFactor * level)
        return true;
    if (Srch.MatePhase && !Engine.ExtendedTime && Engine.MateDepth == 0 && MatePhaseShare * ElapsedTime() > level)
        return true;

    // The engine adapter's stop request and deadline.
    if (Srch.ExternalStop.load(std::memory_order_relaxed)) return true;
    if (Srch.Deadline > 0 && ElapsedTime() >= Srch.Deadline) return true;
    return false;
}

void PollTime() {
    if (++Srch.NodeBatch < BatchSize) return;
    AddBatchToNodeCount();
    if (Srch.Helper) {
        PollHelper();
        return;
    }

    if (Srch.NodeCount % RedrawEvery == 0) {
        ShowPositionsCount();
        // The key is left in the keyboard buffer for the game to read.
        if (KeyPressed() && ElapsedTime() > KeyStopAfter) Srch.StopSearch = true;
    }
    if (TimeLimitReached()) Srch.StopSearch = true;
}

}  // namespace zamu
