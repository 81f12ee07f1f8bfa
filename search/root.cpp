// One iteration over the root moves: each is played on GameBoard, given its starting
// evaluation (material, the cached positional rules, castling and pawn terms) and scored
// directly or by the recursive search of the replies.
#include <cstdio>
#include <cstdlib>

#include "platform/surface.h"
#include "rules/movegen.h"
#include "search/last_ply.h"
#include "search/line_move.h"
#include "search/root_rules.h"
#include "search/search.h"
#include "search/think_internal.h"

namespace zamu {

namespace {

using namespace line;

constexpr int RootTextX = 310;
constexpr int RootTextY = 460;

// The root move being searched, as "g1f3 (5/20)", replacing the one shown before.
void ShowRootProgress(const Move& entry, int index, int count) {
    SetColor(0);
    OutTextXY(RootTextX, RootTextY, Srch.RootText);
    char counter[24];
    std::snprintf(counter, sizeof counter, " (%d/%d)", index, count);
    Srch.RootText = MoveName(entry.From, entry.To);
    Srch.RootText += counter;
    SetColor(9);
    OutTextXY(RootTextX, RootTextY, Srch.RootText);
}

// Castling is worth having, less so without the pawns in front of the castled king.
int CastlingChange(const LineMove& m) {
    const Board& board = Pos.GameBoard;
    if (m.Piece == WhiteKing && m.To - m.From == 2) {
        int change = 95;
        if (board[38] != WhitePawn && board[48] != WhitePawn) change -= 120;
        if (board[39] != WhitePawn && board[49] != WhitePawn) change -= 60;
        return change;
    }
    if (m.Piece == BlackKing && m.To - m.From == 2) {
        int change = -95;
        if (board[88] != BlackPawn && board[78] != BlackPawn) change += 120;
        if (board[89] != BlackPawn && board[79] != BlackPawn) change += 60;
        return change;
    }
    if (m.Piece == WhiteKing && m.From - m.To == 2) return 85;
    if (m.Piece == BlackKing && m.From - m.To == 2) return -85;
    return 0;
}

// The side playing against a lone king keeps its own king within two files and two ranks.
int LoneKingChase(bool white) {
    const bool chased = white ? Srch.LoneBlackKing : Srch.LoneWhiteKing;
    if (!chased) return 0;
    const int fileGap = std::abs(Pos.WhiteKingSquare % 10 - Pos.BlackKingSquare % 10);
    const int rankGap = std::abs(Pos.WhiteKingSquare / 10 - Pos.BlackKingSquare / 10);
    int change = 0;
    if (fileGap > 2) change += 20 * fileGap;
    if (rankGap > 2) change += 20 * rankGap;
    return white ? -change : change;
}

int PawnAdvanceChange(const LineMove& m) {
    if (m.Piece == WhitePawn) {
        if (m.To > 90) return 765;
        if (m.To > 80) return 10;
        if (m.To > 70) return 5;
    } else if (m.Piece == BlackPawn) {
        if (m.To < 30) return -765;
        if (m.To < 40) return -10;
        if (m.To < 50) return -5;
    }
    return 0;
}

// Terms of the root move on the board, unless the mate hunt is on.
void AddRootMoveTerms(bool white, const LineMove& m) {
    Srch.RunningEval += LoneKingChase(white) + CaptureTerm(m, RootCaptureValue) + PawnAdvanceChange(m);
}

// A root move that brings back one of the last 20 positions costs the side that is ahead
// 90 points for good, and scores 0 when neither side is ahead.
void ScoreRepetition(int index) {
    for (int k = 1; k <= HistorySize; ++k) {
        if (!SamePlacement(Pos.GameBoard, Pos.PositionHistory[k])) continue;
        if (Srch.MaterialBalance > 250) {
            Srch.RunningEval -= 90;
            Srch.RootBonus[index] -= 90;
        } else if (Srch.MaterialBalance < -250) {
            Srch.RunningEval += 90;
            Srch.RootBonus[index] += 90;
        } else {
            Srch.RunningEval = 0;
        }
        return;
    }
}

void ScoreNormalRootMove(bool white, int index, const Move& entry, int16_t replies) {
    const int16_t old = Srch.RootScore[index];
    if (replies < 1 || Srch.MaxDepth == 1) {
        Srch.RootScore[index] = Srch.RunningEval;
        return;
    }
    const bool checks = entry.Score == 1;
    Srch.RootScore[index] = Srch.SplitReplies != 0 ? SearchRepliesInParallel(!white, checks) : Search(!white, 2, checks);
    if (Srch.StopSearch) Srch.RootScore[index] = old;   // an interrupted value is worth nothing
}

// The mate hunt follows only root moves that leave the defender at most three (two) replies.
void ScoreMateRootMove(bool white, int index, const Move& entry, int16_t replies) {
    const int replyLimit = Srch.NarrowMateSearch ? 2 : 3;
    if (replies > replyLimit || replies < 1 || Srch.MaxDepth == 1) {
        Srch.RootScore[index] = Srch.RunningEval;
        if (replies > replyLimit) Srch.RootScore[index] = white ? -28400 : 28400;
        if (Srch.MaxDepth > 1) ++Srch.PrunedRootMoves;
        return;
    }
    Srch.RootScore[index] = Search(!white, 2, entry.Score == 1);
}

}  // namespace

// Plays, scores and takes back root move `index`; true when it mates.
bool SearchRootMove(bool white, int index, int count) {
    const Move& entry = Pos.MoveList[1].Moves[index];
    LineMove m = StartMove(entry);
    Pos.EnPassantTarget[2] = 0;
    Board savedBoard;
    CopyBoard(savedBoard, Pos.GameBoard);
    Pos.GameBoard[m.From] = Empty;
    if (!Srch.MatePhase && Srch.MaxDepth > 1 && !Srch.Helper) ShowRootProgress(entry, index, count);

    if (Srch.MaxDepth == 1) {
        if (!Srch.MatePhase) Srch.RunningEval += RootRulesChange(m);
        Srch.RootBonus[index] = static_cast<int16_t>(Srch.RunningEval - Srch.MaterialBalance);
    } else {
        Srch.RunningEval += Srch.RootBonus[index];
    }
    Srch.RunningEval += CastlingChange(m);
    PlaceMove(m, 2);
    if (!Srch.MatePhase) AddRootMoveTerms(white, m);

    GenerateMoves(!white, 2);
    const int16_t replies = Pos.MoveList[2].Count;
    if (!Srch.MatePhase) {
        if (Srch.MaxDepth == 1 && replies >= 1) Srch.RunningEval += HangingTerm(m, 2, LineCaptureValue);
        if (Srch.MaxDepth < 3) Srch.RunningEval += white ? -replies : replies;
    }
    if (replies == Checkmate) Srch.RunningEval = white ? 30000 : -30000;
    if (replies == Stalemate) Srch.RunningEval = 0;
    if (replies > 0 && !Srch.MatePhase && Srch.MaxDepth == 1) ScoreRepetition(index);

    if (Srch.MatePhase) ScoreMateRootMove(white, index, entry, replies);
    else ScoreNormalRootMove(white, index, entry, replies);
    const int16_t score = Srch.RootScore[index];

    TakeBack(m, 2);
    Srch.RunningEval = Srch.MaterialBalance;
    CopyBoard(Pos.GameBoard, savedBoard);

    if (!Srch.MatePhase) {
        int16_t& rootBest = Srch.PlyBest[1];
        if (white ? score > rootBest : score < rootBest) rootBest = score;
    }
    return white ? score > 29900 : score < -29900;
}

void RootSearch(bool white) {
    const int count = Pos.MoveList[1].Count;
    Srch.PlyBest[1] = white ? -31000 : 31000;
    Srch.QuickLastPly = !Srch.MatePhase && Srch.MaxDepth >= 3 && ListCannotOverflow(Srch.MaxDepth);
    // A score carried over from the last iteration is worth a little less than a fresh one.
    const int shift = 100 / Srch.MaxDepth;
    for (int i = 1; i <= count; ++i) Srch.RootScore[i] += white ? -shift : shift;

    if (SearchRootInParallel(white, count)) return;
    for (int i = 1; i <= count; ++i) {
        bool mateFound = false;
        // Forced mates and moves cut off by the mate hunt are not searched again.
        if (std::abs(Srch.RootScore[i]) < 28000) mateFound = SearchRootMove(white, i, count);
        if (mateFound || Srch.StopSearch) break;
    }
}

}  // namespace zamu
