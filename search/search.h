// The engine: recursive search, root search with its positional rules, think driver.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/clock.h"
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
    int16_t MoveNumber = 0;            // the game's move number, as Think was given it
    static inline std::string RootText;

    // Think driver.
    TimeOfDay SearchStartTime;
    int16_t NodeBatch = 0;
    int64_t NodeCount = 0;              // 64 bits: a think of days does not wrap
    int16_t ShownScore = 0;
    int16_t BestRootIndex = 1;
    static inline std::string StatusText = " ";
    static inline std::string PositionsText;

    // Set by the engine adapter (zamu-uci; its protocol is explained in uci/go.cpp); the game
    // leaves them at their defaults.
    double Deadline = 0.0;             // seconds of ElapsedTime that stop the search; 0 = none
    // The rules for small Levels: no mate hunt at a Level of 0.2 or less, two normal
    // iterations below 0.21, no in-search time limits at 0.5 or less.  Off, a Level of 0
    // still has no mate hunt and no time limits, and any other Level gets the whole think.
    bool SmallLevelRules = true;
    double SteadyStart = -1.0;         // below 0: ElapsedTime counts on the time of day
    static inline std::atomic<bool> ExternalStop{false};   // a stop request from another thread
    static inline void (*IterationDone)() = nullptr;       // called after every completed iteration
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
// `moveNumber` is the game's move number, which the opening rules and the pawn bonus read.
// Must be called with at least one legal move for `white`; without one (a count of -1 or -2
// after generating ply 1) it returns an empty Move (From = To = 0) with score 0.
void Think(bool white, int16_t moveNumber, Move& bestMove, int16_t& bestScore);

// Drops from MoveList[1] the moves that Srch.SearchMoves does not list (none when it is empty).
void RestrictRootMoves();

// The last think's lines under the board (its status and its positions count) erased, as when
// its move has been taken back.
void ClearThinkDisplay();

double ElapsedTime();
// The first step of every GenerateMoves call: counts positions, shows them, stops on time or key.
void PollTime();
// Makes PollTime the generator's first step.  The programs call it at their start, and the
// search's reset calls it too.
void InstallTimePoll();

void ResetSearchState();

// The threads of the normal phase's root search, the calling one included (1 = no helper
// threads; the game keeps that).  Any number of threads gives, at every completed iteration,
// the root scores and so the best move of one thread; NodeCount counts the positions of all.
// Not while a Think runs.
void SetSearchThreads(int threads);
int SearchThreads();

}  // namespace zamu
