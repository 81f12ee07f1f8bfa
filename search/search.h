// The engine: recursive search, root search with its positional rules, think driver.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "rules/position.h"

namespace zamu {

// Every thread of the search has its own tables (thread_local): the threads that help the
// root search work on copies of the root's tables.  The texts on screen, the stop request and
// the report hook are static members, one for all threads: only the first thread draws and
// reports, and a stop is meant for every thread.  The other members are plain data, so that a
// helper's tables are one assignment away from the root's.
struct SearchTables {
    // Recursive search (one line of play).
    int16_t RunningEval = 0;
    int16_t MaterialBalance = 0;
    int16_t MaxDepth = 1;
    bool MatePhase = false;
    bool NarrowMateSearch = false;
    bool StopSearch = false;
    bool LoneWhiteKing = false;
    bool LoneBlackKing = false;
    int16_t PlyBest[PlyEntries] = {};
    // Set by RootSearch: the last ply of this normal iteration may look for one legal reply
    // instead of generating the whole list (search/last_ply.h).
    bool QuickLastPly = false;

    // Root search.
    int16_t RootScore[MaxMoves + 1] = {};
    int16_t RootBonus[MaxMoves + 1] = {};
    int16_t PrunedRootMoves = 0;
    int16_t PawnAdvanceBonus = 0;
    static inline std::string RootText;

    // Think driver.
    TimeOfDay SearchStartTime;
    int16_t NodeBatch = 0;
    int64_t NodeCount = 0;              // 64 bits: a think of days does not wrap
    int16_t ShownScore = 0;
    int16_t BestRootIndex = 1;
    static inline std::string StatusText = " ";
    static inline std::string PositionsText;

    // Added for the engine adapter (zamu-uci): a hard deadline in seconds of ElapsedTime
    // (0 = none), a stop request from another thread, a report after every completed
    // iteration, the scale of the small-Level rules and a finer clock.  The game leaves them
    // at their defaults.
    //
    // - LevelUnit: the driver's small-Level rules (no mate hunt at a Level of 0.2 LevelUnit or
    //   less, two normal iterations below 0.21 LevelUnit, no in-search time limits at 0.5
    //   LevelUnit or less) are counted in this many seconds.  1 for the game, whose Level
    //   holds whole seconds, so that the rules single out Level 0.  The adapter gives the
    //   move's budget, so that a budget of any size gets the whole think within it.
    // - SteadyStart: below 0, ElapsedTime counts on the time of day in hundredths, as the game
    //   does.  Otherwise ElapsedTime is SteadySeconds() - SteadyStart, to the microsecond (the
    //   adapter sets the reading at the arrival of go), so that its limits and its deadline
    //   hold also for budgets of a few hundredths.  Think does not change it.
    // - PollTime, after its own tests, sets StopSearch when ExternalStop is true, and when
    //   Deadline > 0 and ElapsedTime() >= Deadline, whatever Level, MateDepth or
    //   ExtendedTime say.  Both are seen once per batch of 137 generated positions.  Think
    //   does not clear either of them: the adapter sets them before Think and resets them.
    // - After every normal-phase iteration that ran to its end (StopSearch still off), Think
    //   sets CompletedDepth to that depth and calls IterationDone, once the status line is
    //   built and before the root moves are sorted: RootScore, BestRootIndex, ShownScore and
    //   StatusText then describe the iteration, and MoveList[1] is still in the order it was
    //   searched in.
    // - When the mate phase finds a mate, Think sets MateFound, sets CompletedDepth to the
    //   depth of that mate-phase iteration and calls IterationDone; RootScore[1..n] then hold
    //   the mate-phase scores (the normal phase is skipped, ShownScore is not updated).
    // - Think zeroes CompletedDepth and MateFound at its start.
    // IterationDone runs on the thread of Think, inside it.  It may read these tables and may
    // set StopSearch to end the search after this iteration; it must not change the position.
    double Deadline = 0.0;
    double LevelUnit = 1.0;
    double SteadyStart = -1.0;
    static inline std::atomic<bool> ExternalStop{false};
    static inline void (*IterationDone)() = nullptr;
    int16_t CompletedDepth = 0;        // depth of the last completed normal-phase iteration
    bool MateFound = false;            // the mate phase found a mate in this Think
    // The root moves a GUI allowed (go searchmoves): when Count > 0, Think keeps only the
    // generated root moves listed here, in the generator's order.  The game leaves it empty.
    PlyMoveList SearchMoves;
    // A helper thread of the root search: it neither draws nor reads the keyboard, and its
    // time poll stops it also when the first thread asks the helpers to stop.
    bool Helper = false;
    // Set by the parallel root search while a thread searches a root move: its replies may be
    // searched on several threads too (search/parallel.cpp).  0 = not.
    uint8_t SplitReplies = 0;
};

extern constinit thread_local SearchTables Srch;

// White-scale minimax below the root: the best value for `white` at `ply`.
int16_t Search(bool white, int16_t ply, bool checked);

// One iteration over the root moves of MoveList[1].
void RootSearch(bool white);

// Chooses the computer's move: mate phase, normal phase, random and varying choices.
// Must be called with at least one legal move for `white`; without one (a count of -1 or -2
// after generating ply 1) it returns an empty Move (From = To = 0) with score 0.
void Think(bool white, Move& bestMove, int16_t& bestScore);

// Drops from MoveList[1] the moves that Srch.SearchMoves does not list (none when it is empty).
void RestrictRootMoves();

double ElapsedTime();
// The first step of every GenerateMoves call: counts positions, shows them, stops on time or key.
void PollTime();

void ResetSearchState();

// The threads of the normal phase's root search, the calling one included (1 = no helper
// threads; the game keeps that).  Any number of threads gives, at every completed iteration,
// the root scores and so the best move of one thread; NodeCount counts the positions of all.
// Not while a Think runs.
void SetSearchThreads(int threads);
int SearchThreads();

}  // namespace zamu
