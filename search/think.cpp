// The think driver: a selective mate hunt over odd depths, then the normal iterative
// deepening with the root moves sorted best-first, then the random and varying choices.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "search/think_internal.h"

namespace zamu {

namespace {

constexpr int StatusX = 30, StatusY = 460;
constexpr int PositionsX = 455, PositionsY = 455;
constexpr int RootTextX = 310, RootTextY = 460;
constexpr int DeepestIteration = 60;   // the search generates one ply below it
constexpr double MateHuntFromLevel = 0.2;
constexpr double NarrowHuntBelowLevel = 3.0;
constexpr double NarrowHuntShare = 11.0;
constexpr int32_t NarrowHuntPositions = 300000;
constexpr double EarlyFinishShare = 0.68;
constexpr int ClearLead = 3000;
constexpr int EarlyFinishLead = 300;
constexpr double TwoIterationsBelowLevel = 0.21;

bool Better(bool white, int a, int b) { return white ? a > b : a < b; }

// The small-Level rules serve short thinking times; a mate problem has no time limit, so they
// do not apply to it and the problem is solved at any Level.  With the rules off, every
// threshold is 0.
bool HuntsMate() {
    return Engine.MateDepth > 0 || Engine.Level > SmallLevelThreshold(MateHuntFromLevel);
}
bool TwoIterationsOnly() {
    return Engine.MateDepth == 0 && Engine.Level < SmallLevelThreshold(TwoIterationsBelowLevel);
}

void DrawText(int x, int y, const std::string& text, int color) {
    SetColor(color);
    OutTextXY(x, y, text);
}

void ClearRootScores() {
    for (int i = 1; i <= MaxMoves; ++i) Srch.RootScore[i] = 0;
}

constexpr int16_t MaterialValue[7] = {0, 0, 900, 500, 300, 300, 100};

int PieceValue(int kind) { return kind <= 6 ? MaterialValue[kind] : 0; }

// Material of the root position, the king squares and the lone-king flags.
void CountMaterial() {
    int whitePieces = 0, blackPieces = 0;
    for (int square = 22; square <= 99; ++square) {
        const int8_t cell = Pos.GameBoard[square];
        if (cell < 0) {
            ++blackPieces;
            Srch.RunningEval -= PieceValue(-cell);
            if (cell == -1) Pos.BlackKingSquare = static_cast<Square>(square);
        } else if (cell >= 1 && cell <= 9) {
            ++whitePieces;
            Srch.RunningEval += PieceValue(cell);
            if (cell == 1) Pos.WhiteKingSquare = static_cast<Square>(square);
        }
    }
    Srch.MaterialBalance = Srch.RunningEval;
    Srch.LoneWhiteKing = whitePieces == 1;
    Srch.LoneBlackKing = blackPieces == 1;
}

void PrepareThink(bool white) {
    if (Engine.MateDepth > 0) {
        Engine.ExtendedTime = true;
        // Playing White in a problem, the computer has one move fewer left on each later turn.
        if (white && Srch.MoveNumber > 1 && Engine.MateDepth > 1) --Engine.MateDepth;
    }
    DrawText(PositionsX, PositionsY, Srch.PositionsText, 0);
    Srch.RunningEval = 0;
    Srch.NodeCount = 0;
    Srch.StopSearch = false;
    Srch.PawnAdvanceBonus = static_cast<int16_t>(Srch.MoveNumber / 11);
    Srch.SearchStartTime = GetTime();
    Srch.CompletedDepth = 0;
    Srch.MateFound = false;
    CountMaterial();
    SetTextStyle(1);
    DrawText(StatusX, StatusY, Srch.StatusText, 0);
    ClearRootScores();
    Srch.MaxDepth = 1;
    Srch.MatePhase = true;
    GenerateMoves(white, 1);
    RestrictRootMoves();
    Srch.StatusText.clear();
    Srch.RootText.clear();
    Srch.NarrowMateSearch = Engine.Level < NarrowHuntBelowLevel;
}

int BestRootScore(bool white, int count) {
    int best = Srch.RootScore[1];
    for (int i = 2; i <= count; ++i)
        if (Better(white, Srch.RootScore[i], best)) best = Srch.RootScore[i];
    return best;
}

void ReportIteration() {
    Srch.CompletedDepth = Srch.MaxDepth;
    if (Srch.IterationDone) Srch.IterationDone();
}

void ShowMateHuntResult(bool mate) {
    DrawText(StatusX, StatusY, Srch.StatusText, 0);
    if (mate) {
        Engine.ExtendedTime = true;
        SetColor(14);
        if (Srch.MaxDepth == 1) Srch.StatusText = "  I'm very sorry !";
        else Srch.StatusText = "Found mate in " + std::to_string(Srch.MaxDepth / 2 + 1);
    } else {
        SetColor(9);
        Srch.StatusText += Srch.MaxDepth % 4 == 1 ? "#" : "?";   // #?#? ... one mark per depth
    }
    OutTextXY(StatusX, StatusY, Srch.StatusText);
}

// Once the hunt has run long or wide, it follows only moves that leave a single reply.
void NarrowMateHunt() {
    if (!Srch.NarrowMateSearch) Srch.NarrowMateSearch = Srch.MaxDepth > 6;
    if (!Srch.NarrowMateSearch && (Srch.LoneWhiteKing || Srch.LoneBlackKing))
        Srch.NarrowMateSearch = Srch.MaxDepth > 4;
    if (NarrowHuntShare * ElapsedTime() > Engine.Level && !Engine.ExtendedTime) Srch.NarrowMateSearch = true;
    if (Srch.NodeCount > NarrowHuntPositions) Srch.NarrowMateSearch = true;
}

// Depths 1, 3, 5, ...; true when a mate was found.
bool HuntMate(bool white, int count) {
    bool mate = false;
    do {
        Srch.PrunedRootMoves = 0;
        RootSearch(white);
        mate = std::abs(BestRootScore(white, count)) > 29900 && !Srch.StopSearch;
        ShowMateHuntResult(mate);
        AddBatchToNodeCount();
        if (mate) {
            Srch.MateFound = true;
            ReportIteration();
        }
        NarrowMateHunt();
        if (Srch.PrunedRootMoves == count) Srch.StopSearch = true;   // nothing left to follow
        Srch.MaxDepth += 2;
        if (Engine.MateDepth > 0 && 2 * Engine.MateDepth < Srch.MaxDepth) Srch.StopSearch = true;
    } while (!mate && Srch.MaxDepth <= DeepestIteration && !Srch.StopSearch);
    return mate;
}

void BetweenPhases(bool mate) {
    AddBatchToNodeCount();
    ShowPositionsCount();
    Srch.MatePhase = false;
    Srch.StopSearch = false;
    Srch.MaxDepth = 1;
    if (!mate) ClearRootScores();
}

// "e2e4     -15   depth = 3/5": the best move, the score for the computer, the depths.
void BuildStatusLine() {
    char score[16];
    if (Srch.ShownScore > 29900) std::snprintf(score, sizeof score, "  :-) :-) ");
    else if (Srch.ShownScore < -29900) std::snprintf(score, sizeof score, "  Oh,no! ");
    else std::snprintf(score, sizeof score, "%7d", static_cast<int>(Srch.ShownScore));
    char selective[8];
    if (Srch.MaxDepth < 4) std::snprintf(selective, sizeof selective, "1");
    else std::snprintf(selective, sizeof selective, "%d", Srch.MaxDepth - 2);
    const Move& best = Pos.MoveList[1].Moves[Srch.BestRootIndex];
    char line[96];
    std::snprintf(line, sizeof line, "%s %s   depth = %s/%d", MoveName(best.From, best.To).c_str(),
                  score, selective, static_cast<int>(Srch.MaxDepth));
    Srch.StatusText = line;
}

void SwapRootEntries(int a, int b) {
    std::swap(Srch.RootScore[a], Srch.RootScore[b]);
    std::swap(Srch.RootBonus[a], Srch.RootBonus[b]);
    std::swap(Pos.MoveList[1].Moves[a], Pos.MoveList[1].Moves[b]);
}

// Selection sort, best first; of equal scores the earlier stays first.
void SortRootMoves(bool white, int count) {
    for (int s = 1; s < count; ++s) {
        int bestAt = s;
        for (int r = s + 1; r <= count; ++r)
            if (Better(white, Srch.RootScore[r], Srch.RootScore[bestAt])) bestAt = r;
        if (bestAt != s) SwapRootEntries(s, bestAt);
    }
}

// Finds the best root move of the iteration; true when either side has a forced mate.
bool ScoreIteration(bool white, int count) {
    int best = white ? -31000 : 31000;
    for (int i = 1; i <= count; ++i) {
        if (Better(white, Srch.RootScore[i], best)) {
            best = Srch.RootScore[i];
            Srch.BestRootIndex = static_cast<int16_t>(i);
        }
    }
    Srch.ShownScore = static_cast<int16_t>(white ? best : -best);
    return std::abs(best) > 29900;
}

void ShowIteration() {
    DrawText(StatusX, StatusY, Srch.StatusText, 0);
    DrawText(PositionsX, PositionsY, Srch.PositionsText, 0);
    if (Srch.StopSearch) --Srch.MaxDepth;   // show the last depth completed
    BuildStatusLine();
    AddBatchToNodeCount();
    ShowPositionsCount();
    DrawText(StatusX, StatusY, Srch.StatusText, 9);
}

// Depths 1, 2, 3, ... until a mate, a clear lead, the time or the depth bound ends it.
void SearchNormally(bool white, int count) {
    bool finish = false;
    do {
        RootSearch(white);
        finish = ScoreIteration(white, count);
        const bool completed = !Srch.StopSearch;
        ShowIteration();
        if (completed) ReportIteration();
        SortRootMoves(white, count);
        ++Srch.MaxDepth;
        const int lead = std::abs(Srch.RootScore[1] - Srch.RootScore[2]);
        if (lead > ClearLead || (ElapsedTime() > EarlyFinishShare * Engine.Level && lead > EarlyFinishLead))
            finish = true;
        if (Engine.MateDepth > 0 && 2 * Engine.MateDepth - 1 < Srch.MaxDepth) Srch.StopSearch = true;
        if (TwoIterationsOnly() && Srch.MaxDepth > 2) Srch.StopSearch = true;
    } while (Srch.MaxDepth <= DeepestIteration && !finish && !Srch.StopSearch);
}

void ChooseMove(bool white, int count, Move& bestMove, int16_t& bestScore) {
    if (Engine.RandomChess) {
        for (int i = 1; i <= count; ++i) Srch.RootScore[i] = static_cast<int16_t>(Random(9001) - 4500);
    } else if (Engine.Varying) {
        for (int i = 1; i <= count; ++i) Srch.RootScore[i] += static_cast<int16_t>(Random(31));
    }
    bestMove = Move{};
    bestScore = 0;
    if (count >= 1) {
        bestScore = Srch.RootScore[1];
        bestMove = Pos.MoveList[1].Moves[1];
        for (int i = 1; i <= count; ++i) {
            if (Better(white, Srch.RootScore[i], bestScore)) {
                bestScore = Srch.RootScore[i];
                bestMove = Pos.MoveList[1].Moves[i];
            }
        }
    }
    DrawText(RootTextX, RootTextY, Srch.RootText, 0);
}

}  // namespace

void RestrictRootMoves() {
    const PlyMoveList& allowed = Srch.SearchMoves;
    PlyMoveList& list = Pos.MoveList[1];
    if (allowed.Count <= 0 || list.Count <= 0) return;
    int kept = 0;
    for (int i = 1; i <= list.Count; ++i) {
        for (int k = 1; k <= allowed.Count; ++k) {
            if (allowed.Moves[k].From == list.Moves[i].From && allowed.Moves[k].To == list.Moves[i].To) {
                list.Moves[++kept] = list.Moves[i];
                break;
            }
        }
    }
    // A list that names no legal move restricts nothing.
    if (kept > 0) list.Count = static_cast<int16_t>(kept);
}

void Think(bool white, int16_t moveNumber, Move& bestMove, int16_t& bestScore) {
    Srch.MoveNumber = moveNumber;
    PrepareThink(white);
    const int count = Pos.MoveList[1].Count;
    bool mate = false;
    if (count > 1 && !Engine.RandomChess && HuntsMate()) mate = HuntMate(white, count);
    BetweenPhases(mate);
    if (count > 1 && !mate && !Engine.RandomChess) SearchNormally(white, count);
    ChooseMove(white, count, bestMove, bestScore);
}

void ClearThinkDisplay() {
    SetTextStyle(1);
    DrawText(StatusX, StatusY, Srch.StatusText, 0);
    DrawText(PositionsX, PositionsY, Srch.PositionsText, 0);
    Srch.StatusText.assign(1, ' ');   // as a new game has it
    Srch.PositionsText.clear();
}

}  // namespace zamu
