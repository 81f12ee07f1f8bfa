// The thinking time of one move: the game's Level from the clock, and a hard deadline that
// keeps the engine inside the time the GUI gave, whatever Level lets the search do.
#include <algorithm>
#include <cmath>

#include "uci/uci.h"

namespace zamu {

namespace {

constexpr double AssumedMovesToGo = 30;     // without movestogo the clock is shared by 30 moves
constexpr double MaxMovesToGo = 50;
constexpr double IncrementShare = 0.75;     // most of the increment is spent at once
constexpr double LastMoveShare = 0.8;       // of the clock, for the last move before a control
constexpr double MoveShare = 0.5;           // of the clock, for any other move
constexpr double MaxOverheadShare = 0.4;    // of a movetime: the search keeps at least 60 %
// The deadline comes this much before the end of the move's time, so that the search can
// unwind and the answer go out in time: 1 % of it, at least a millisecond.
constexpr double StopMarginShare = 0.01;
constexpr double MinStopMarginMs = 1.0;

struct Allotment {
    double TargetMs;   // the game's Level
    double HardMs;     // the deadline
};

double StopMargin(double timeMs) { return std::max(MinStopMarginMs, timeMs * StopMarginShare); }

// The overhead is kept back from the GUI's time, but never more than 40 % of it, so that a
// short movetime is still mostly thought about.
Allotment FromMoveTime(long long moveTime, int overheadMs) {
    double time = static_cast<double>(moveTime);
    return {time, time - std::min(static_cast<double>(overheadMs), time * MaxOverheadShare) - StopMargin(time)};
}

// The share of the clock is the Level, and the deadline just before it ends the search also
// when a mate found earlier in the game has put the game's soft limit off.
Allotment FromClock(long long clock, long long increment, long long movesToGo, int overheadMs) {
    double available = std::max(0.0, static_cast<double>(clock) - overheadMs);
    double moves = movesToGo > 0 ? std::min<double>(static_cast<double>(movesToGo), MaxMovesToGo)
                                 : AssumedMovesToGo;
    double ceiling = available * (moves <= 1 ? LastMoveShare : MoveShare);
    double target = available / moves + std::max(0.0, static_cast<double>(increment)) * IncrementShare;
    target = std::min(target, ceiling);
    return {target, target - StopMargin(target)};
}

}  // namespace

TimeBudget ComputeBudget(const GoLimits& limits, bool whiteToMove, int moveOverheadMs) {
    long long clock = whiteToMove ? limits.WhiteTime : limits.BlackTime;
    long long increment = whiteToMove ? limits.WhiteInc : limits.BlackInc;
    bool timed = limits.MoveTime >= 0 || clock >= 0;
    if (limits.Infinite) return {MaxLevel, 0.0};
    if (!timed) {
        bool bounded = limits.Depth > 0 || limits.Mate > 0 || limits.Nodes > 0;
        return {bounded ? MaxLevel : DefaultLevel, 0.0};
    }
    Allotment allot{1e18, 1e18};
    if (limits.MoveTime >= 0) allot = FromMoveTime(limits.MoveTime, moveOverheadMs);
    if (clock >= 0) {
        Allotment fromClock = FromClock(clock, increment, limits.MovesToGo, moveOverheadMs);
        allot.TargetMs = std::min(allot.TargetMs, fromClock.TargetMs);
        allot.HardMs = std::min(allot.HardMs, fromClock.HardMs);
    }
    TimeBudget budget;
    // The move's share becomes the game's Level as it is, in fractions of a second too; the
    // think driver's small-Level rules are then off (Srch.SmallLevelRules), so that no
    // budget is cut to two plies.  The deadline, on the steady clock, is the bound.
    budget.Level = std::clamp(allot.TargetMs / 1000.0, 0.0, MaxLevel);
    // A budget of a few milliseconds is spent whole rather than cut to nothing by the margins.
    double floorMs = std::min<double>(MinDeadlineMs, std::max<double>(allot.TargetMs, LeastDeadlineMs));
    budget.Deadline = std::max(allot.HardMs, floorMs) / 1000.0;
    return budget;
}

}  // namespace zamu
