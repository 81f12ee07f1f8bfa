// The engine: recursive search, root search with its positional rules, think driver.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "rules/position.h"

namespace zamu {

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
    std::string RootText;

    // Think driver.
    TimeOfDay SearchStartTime;
    int16_t NodeBatch = 0;
    int32_t NodeCount = 0;
    int16_t ShownScore = 0;
    int16_t BestRootIndex = 1;
    std::string StatusText = " ";
    std::string PositionsText;

    // Set by the engine adapter (zamu-uci; its protocol is explained in uci/go.cpp); the game
    // leaves them at their defaults.
    double Deadline = 0.0;             // seconds of ElapsedTime that stop the search; 0 = none
    // The rules for small Levels: no mate hunt at a Level of 0.2 or less, two normal
    // iterations below 0.21, no in-search time limits at 0.5 or less.  Off, a Level of 0
    // still has no mate hunt and no time limits, and any other Level gets the whole think.
    bool SmallLevelRules = true;
    double SteadyStart = -1.0;         // below 0: ElapsedTime counts on the time of day
    std::atomic<bool> ExternalStop{false};   // a stop request from another thread
    void (*IterationDone)() = nullptr; // called after every completed iteration
    int16_t CompletedDepth = 0;        // depth of the last completed normal-phase iteration
    bool MateFound = false;            // the mate phase found a mate in this Think
};

extern SearchTables Srch;

// White-scale minimax below the root: the best value for `white` at `ply`.
int16_t Search(bool white, int16_t ply, bool checked);

// One iteration over the root moves of MoveList[1].
void RootSearch(bool white);

// Chooses the computer's move: mate phase, normal phase, random and varying choices.
// `moveNumber` is the game's move number, which the opening rules and the pawn bonus read.
// Must be called with at least one legal move for `white`; without one (a count of -1 or -2
// after generating ply 1) it returns an empty Move (From = To = 0) with score 0.
void Think(bool white, int16_t moveNumber, Move& bestMove, int16_t& bestScore);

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

}  // namespace zamu
