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
constexpr double HardOverTarget = 2.5;      // the game's own hard limit is 2.5 Level
constexpr double LastMoveShare = 0.8;       // of the clock, for the last move before a control
constexpr double MoveShare = 0.5;           // of the clock, for any other move
constexpr double SoftLimitsOffLevel = 0.5;  // at or below this Level the game sets no time limit

struct Allotment {
    double TargetMs;
    double HardMs;
};

Allotment FromMoveTime(long long moveTime, int overheadMs) {
    double time = static_cast<double>(moveTime);
    return {time, time - overheadMs - ClockStepMs};
}

Allotment FromClock(long long clock, long long increment, long long movesToGo, int overheadMs) {
    double available = std::max(0.0, static_cast<double>(clock) - overheadMs);
    double moves = movesToGo > 0 ? std::min<double>(static_cast<double>(movesToGo), MaxMovesToGo)
                                 : AssumedMovesToGo;
    double ceiling = available * (moves <= 1 ? LastMoveShare : MoveShare);
    double target = available / moves + std::max(0.0, static_cast<double>(increment)) * IncrementShare;
    target = std::min(target, ceiling);
    double hard = std::min(target * HardOverTarget, ceiling) - ClockStepMs;
    return {target, hard};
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
    // The move's share of the clock becomes the game's Level as it is, in fractions of a
    // second too: the game's own rules then shape the search (no mate hunt up to 0.2 s, two
    // plies below 0.21 s, the soft limit at Level above 0.5 s).  Up to 0.5 s those rules set
    // no time limit, so the deadline is the share itself; above, it is the hard limit.
    budget.Level = std::clamp(allot.TargetMs / 1000.0, 0.0, MaxLevel);
    double deadlineMs = budget.Level <= SoftLimitsOffLevel ? std::min(allot.TargetMs, allot.HardMs)
                                                           : allot.HardMs;
    budget.Deadline = std::max(deadlineMs, static_cast<double>(MinDeadlineMs)) / 1000.0;
    return budget;
}

}  // namespace zamu
