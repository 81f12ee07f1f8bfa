// The plain reference search: every step of a node, a root move and the root rules in the
// order they are made, without the engine's shortcuts (no class table, no cached tests).
#include "tests/search/reference_search.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/surface.h"
#include "rules/movegen.h"
#include "rules/engine_settings.h"
#include "search/search.h"

namespace zamu::reference {

namespace {

// Scores chess moves by plain recursion over the shared Pos and Srch state, with evaluations
// counted from White's side. RootSearch first shifts the old root scores, then hands the undecided
// root moves to RootMove, which makes the move, generates the replies and calls Search. Search
// works on the list already generated for its ply and calls TryLineMove, which repeats that cycle
// one ply deeper. The next ply's move list must therefore be filled before Search is entered, and
// a made move is taken back before the next is tried. StopSearch ends the loops early, but the
// take-backs still run on the way out.
constexpr int8_t WK = 1, WQ = 2, WR = 3, WB = 4, WN = 5, WP = 6;
// The sign is the colour and the absolute value the kind, so negating a black code gives its index
// in the value tables. Squares are two digits, rank plus one and then file plus one: 22 is a1, 26
// is e1, 99 is h8.
constexpr int8_t BK = -1, BQ = -2, BR = -3, BB = -4, BN = -5, BP = -6;

constexpr int RootCapture[7] = {0, 0, 900, 500, 300, 300, 100};
// Two below the root's values, and the hanging values three lower again: a rook counts 500, 498 or
// 495. Indexes 0 and 1, no piece and the king, count nothing.
constexpr int LineCapture[7] = {0, 0, 898, 498, 298, 298, 98};
constexpr int LineHanging[7] = {0, 0, 895, 495, 295, 295, 95};

int Abs(int n) { return n < 0 ? -n : n; }

// One move on the board with what its take-back needs.
struct Made {
    int From = 0, To = 0;
    int8_t Piece = 0, Captured = 0;
    int Castling = 0;       // 1 white king side, 2 white queen side, 3 black king side, 4 black queen side
    // Zero means none. Captured stays Empty for such a capture, because the destination square is
    // empty.
    int PassedPawn = 0;     // square of a pawn taken en passant
};

// Steps 2 to 7 of a move: the castling rook (with `castlingTerms` the root's castling
// values), the en-passant target of the next ply, the pawn taken en passant, the placement
// with promotion and the king square.
Made MakeLineMove(const Move& entry, int nextPly, bool castlingTerms) {
    Board& b = Pos.GameBoard;
    Made m;
    m.From = entry.From;
    m.To = entry.To;
    m.Piece = b[m.From];
    m.Captured = b[m.To];
    // Cleared for each move, so a target left by an earlier move at this ply cannot reach the
    // replies generated next. A double pawn step sets it again below.
    Pos.EnPassantTarget[nextPly] = 0;
    b[m.From] = Empty;
    if (castlingTerms) {
        // The root's castling terms come before the rook is moved, with the pawns as they stand.
        if (m.Piece == WK && m.To - m.From == 2) {
            Srch.RunningEval += 95;
            // The pawns looked for are on g2 or g3, then h2 or h3. With neither shield pawn there,
            // castling king side is worth 95 - 120 - 60 = -85.
            if (b[38] != WP && b[48] != WP) Srch.RunningEval -= 120;
            if (b[39] != WP && b[49] != WP) Srch.RunningEval -= 60;
        }
        if (m.Piece == BK && m.To - m.From == 2) {
            Srch.RunningEval -= 95;
            if (b[88] != BP && b[78] != BP) Srch.RunningEval += 120;
            if (b[89] != BP && b[79] != BP) Srch.RunningEval += 60;
        }
        if (m.Piece == WK && m.From - m.To == 2) Srch.RunningEval += 85;
        if (m.Piece == BK && m.From - m.To == 2) Srch.RunningEval -= 85;
    }
    if (m.Piece == WK && m.To - m.From == 2) { b[27] = WR; b[29] = Empty; m.Castling = 1; }
    else if (m.Piece == WK && m.From - m.To == 2) { b[25] = WR; b[22] = Empty; m.Castling = 2; }
    else if (m.Piece == BK && m.To - m.From == 2) { b[97] = BR; b[99] = Empty; m.Castling = 3; }
    else if (m.Piece == BK && m.From - m.To == 2) { b[95] = BR; b[92] = Empty; m.Castling = 4; }

    // The target is the square jumped over: a pawn going from 36 to 56 leaves 46.
    if (m.Piece == WP && m.To - m.From == 20) Pos.EnPassantTarget[nextPly] = static_cast<int16_t>(m.To - 10);
    if (m.Piece == BP && m.From - m.To == 20) Pos.EnPassantTarget[nextPly] = static_cast<int16_t>(m.To + 10);

    // A pawn that changes file onto an empty square takes en passant, and its victim stands beside
    // the starting square. From 66 to 75 the difference is 9, so the pawn on 65 goes. The 100 is
    // added here because CaptureChange sees no captured piece and returns 0.
    if (m.Piece == WP && m.Captured == Empty) {
        if (m.To - m.From == 11) m.PassedPawn = m.From + 1;
        if (m.To - m.From == 9) m.PassedPawn = m.From - 1;
        if (m.PassedPawn != 0) Srch.RunningEval += 100;
    }
    if (m.Piece == BP && m.Captured == Empty) {
        if (m.From - m.To == 11) m.PassedPawn = m.From - 1;
        if (m.From - m.To == 9) m.PassedPawn = m.From + 1;
        if (m.PassedPawn != 0) Srch.RunningEval -= 100;
    }
    if (m.PassedPawn != 0) b[m.PassedPawn] = Empty;

    // Promotion is to a queen without choice. m.Piece remains the pawn, so later terms and the
    // take-back still treat the mover as one.
    if (m.Piece == WP && m.To > 90) b[m.To] = WQ;
    else if (m.Piece == BP && m.To < 30) b[m.To] = BQ;
    else b[m.To] = m.Piece;
    if (m.Piece == WK) Pos.WhiteKingSquare = static_cast<Square>(m.To);
    if (m.Piece == BK) Pos.BlackKingSquare = static_cast<Square>(m.To);
    return m;
}

// Restores the board, king square and en-passant target but not RunningEval, which the callers
// reset themselves. Writing m.Piece back, not what stands on the destination, turns a promoted
// queen into a pawn again.
void TakeBackLineMove(const Made& m, int nextPly) {
    Board& b = Pos.GameBoard;
    b[m.From] = m.Piece;
    b[m.To] = m.Captured;
    Pos.EnPassantTarget[nextPly] = 0;
    if (m.Castling == 1) { b[27] = Empty; b[29] = WR; }
    if (m.Castling == 2) { b[25] = Empty; b[22] = WR; }
    if (m.Castling == 3) { b[97] = Empty; b[99] = BR; }
    if (m.Castling == 4) { b[95] = Empty; b[92] = BR; }
    if (m.PassedPawn != 0) b[m.PassedPawn] = m.Piece > 0 ? BP : WP;
    if (m.Piece == WK) Pos.WhiteKingSquare = static_cast<Square>(m.From);
    if (m.Piece == BK) Pos.BlackKingSquare = static_cast<Square>(m.From);
}

// Positive when a black piece is taken, negative for a white one. With the line values, White
// taking a rook (-3) gives +498.
int CaptureChange(const Made& m, const int (&values)[7]) {
    if (m.Captured == Empty) return 0;
    return m.Captured < 0 ? values[-m.Captured] : -values[m.Captured];
}

// Counts own pawns up to two squares ahead or behind on the file entered (30 against the mover)
// and on the file left (30 back). It never reads the squares From and To themselves, so the answer
// is the same before the move is placed, as in RootRules, and after it, as in TryLineMove.
int DoubledPawns(const Made& m) {
    const Board& b = Pos.GameBoard;
    int change = 0;
    if (m.Piece == WP && (m.To == m.From + 9 || m.To == m.From + 11)) {
        for (int d : {10, 20, -10, -20}) {
            if (b[m.To + d] == WP) change -= 30;
            if (b[m.From + d] == WP) change += 30;
        }
    }
    if (m.Piece == BP && (m.To == m.From - 9 || m.To == m.From - 11)) {
        for (int d : {10, 20, -10, -20}) {
            if (b[m.To + d] == BP) change += 30;
            if (b[m.From + d] == BP) change -= 30;
        }
    }
    return change;
}

// Treats the moved piece as lost if some generated reply lands on its square, without looking at a
// recapture. A piece just promoted counts as a pawn, since m.Piece is used.
int Hanging(const Made& m, int replyPly, const int (&values)[7]) {
    const PlyMoveList& replies = Pos.MoveList[replyPly];
    bool taken = false;
    for (int k = 1; k <= replies.Count; ++k)
        if (replies.Moves[k].To == m.To) taken = true;
    if (!taken) return 0;
    return m.Piece > 0 ? -values[m.Piece] : values[-m.Piece];
}

// Gives the pass of Search in which a move is tried. Quiet moves, Score 0, go to class 6 when the
// side is in check, so they survive the selective cut-off after pass 6. Pawns about to promote are
// put in class 2 whatever their Score.
int ClassOf(const Move& move, bool white, bool checked) {
    int c = move.Score;
    if (c == 0) c = checked ? 6 : 7;
    const int8_t piece = Pos.GameBoard[move.From];
    if (white && piece == WP && move.From > 80) c = 2;
    if (!white && piece == BP && move.From < 40) c = 2;
    return c;
}

int TryLineMove(bool white, int ply, const Move& entry, int pass) {
    // The terms below are added to the shared RunningEval, so the value on entry is kept and put
    // back after the take-back. Otherwise one move's terms would leak into the next.
    const int16_t remembered = Srch.RunningEval;
    const Made m = MakeLineMove(entry, ply + 1, false);
    if (!Srch.MatePhase) {
        int change = CaptureChange(m, LineCapture);
        if (pass == 1) change += m.Piece > 0 ? 15 : -15;
        if (ply < 5) change += DoubledPawns(m);
        // The sign follows the side that is ahead, not the side that captures: at a balance of 300
        // a capture by Black also adds 3, which favours exchanges for the leader.
        if (m.Captured != Empty && Srch.MaterialBalance > 250) change += 3;
        if (m.Captured != Empty && Srch.MaterialBalance < -250) change -= 3;
        if (ply == Srch.MaxDepth) {
            const int wk = Pos.WhiteKingSquare, bk = Pos.BlackKingSquare;
            // Five points for each step from file or rank digit 5. A lone white king on 26 costs 5
            // * 1 + 5 * 3 = 20.
            if (Srch.LoneWhiteKing) change -= 5 * Abs(wk % 10 - 5) + 5 * Abs(wk / 10 - 5);
            if (Srch.LoneBlackKing) change += 5 * Abs(bk % 10 - 5) + 5 * Abs(bk / 10 - 5);
        }
        if (m.Piece == WP && m.To > 90) change += 750;
        if (m.Piece == BP && m.To < 30) change -= 750;
        Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + change);
    }
    // Must come before the terms that use the replies and before the recursion, which reads this
    // list. Count can also hold Checkmate or Stalemate instead of a number of moves.
    GenerateMoves(!white, static_cast<int16_t>(ply + 1));
    const int n = Pos.MoveList[ply + 1].Count;
    if (!Srch.MatePhase) {
        if (ply >= Srch.MaxDepth && n >= 1) Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + Hanging(m, ply + 1, LineHanging));
        if (Srch.MaxDepth < 3) Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + (m.Piece > 0 ? -n : n));
    }
    // The ply makes quicker mates score higher: White mating at ply 3 gets 29998, at ply 5 29996.
    // Both still pass the 29900 mate test.
    if (n == Checkmate) Srch.RunningEval = static_cast<int16_t>(white ? 30001 - ply : ply - 30001);
    if (n == Stalemate) Srch.RunningEval = 0;

    int value;
    // Taken from Score and not from the class, because a promoting pawn move may be moved to class
    // 2 and still give check.
    const bool checks = entry.Score == 1;
    if (!Srch.MatePhase) {
        if (n < 1 || ply == Srch.MaxDepth) value = Srch.RunningEval;
        else value = Search(!white, static_cast<int16_t>(ply + 1), checks);
    } else {
        int replyLimit = (!Srch.NarrowMateSearch && ply == 3) ? 2 : 1;
        if (Srch.LoneWhiteKing || Srch.LoneBlackKing) replyLimit = 1;
        // Odd plies belong to the side that moves at the root. In the mate phase a move of that
        // side leaving too many replies is given up with a score beyond 28000 against it, without
        // searching further.
        const bool tooMany = n > replyLimit && ply % 2 == 1;
        if (tooMany) value = white ? -28400 : 28400;
        else if (n < 1 || ply == Srch.MaxDepth) value = Srch.RunningEval;
        else value = Search(!white, static_cast<int16_t>(ply + 1), checks);
    }
    TakeBackLineMove(m, ply + 1);
    Srch.RunningEval = remembered;
    return value;
}

// Rows 1 to 53 of the root rules, written out one by one.
int RootRules(const Made& m) {
    // The rows add up. Early on, a white knight going from 28 to 47 with the black king on 96 gets
    // 8 for leaving home and 4 for coming nearer the king, 12 in all.
    const int f = m.From, t = m.To, mn = Srch.MoveNumber;
    const int8_t p = m.Piece;
    const Board& b = Pos.GameBoard;
    int c = 0;
    if (mn < 26) {
        if (p == WB && (t == 27 || t == 24)) c -= 40;
        if (p == BB && (t == 97 || t == 94)) c += 40;
        if (p == WB && (t == 63 || t == 68)) c -= 5;
        if (p == BB && (t == 53 || t == 58)) c += 5;
        if (p == WN && t > 60) c -= 12;
        if (p == BN && t < 60) c += 12;
        if (p == WP && f == 35 && t == 45 && b[27] == BN) c += 27;
        if (p == BP && f == 85 && t == 75 && b[97] == WR) c -= 27;
        if (p == WR && f == 22 && t < 25) c -= 25;
        if (p == BR && f == 92 && t < 95) c += 25;
        if (p == WR && f == 29 && t > 26) c -= 25;
        if (p == BR && f == 99 && t > 96) c += 25;
        if (p == WP && ((f == 32 && t == 52) || (f == 33 && t == 53) || (f == 37 && t == 47) ||
                        (f == 38 && t == 58) || (f == 39 && t == 59))) c -= 15;
        if (p == BP && ((f == 82 && t == 62) || (f == 83 && t == 63) || (f == 87 && t == 77) ||
                        (f == 88 && t == 68) || (f == 89 && t == 69))) c += 15;
        // Castling pays this as well: with its shield pawns in place, White's king side castling
        // nets 95 - 44 = 51 before move 26.
        if (p == WK && f == 26) c -= 44;
        if (p == BK && f == 96) c += 44;
        if (mn < 10 && p == WQ && f == 25) c -= 19;
        if (mn < 10 && p == BQ && f == 95) c += 19;
    }
    if (mn < 37 && p == WR && (f == 25 || f == 26) && t < 30) c -= 20;
    if (mn < 37 && p == BR && (f == 95 || f == 96) && t > 90) c += 20;
    if (p == WB && t == 46 && b[36] == WP) c -= 30;
    if (p == WB && t == 45 && b[35] == WP) c -= 30;
    if (p == BB && t == 76 && b[86] == BP) c += 30;
    if (p == BB && t == 75 && b[85] == BP) c += 30;
    if ((p >= WQ && p <= WN) || (p <= BQ && p >= BN)) {
        const int king = p > 0 ? Pos.BlackKingSquare : Pos.WhiteKingSquare;
        const int dFrom = Abs(king / 10 - f / 10) + Abs(king % 10 - f % 10);
        const int dTo = Abs(king / 10 - t / 10) + Abs(king % 10 - t % 10);
        int d = 0;
        // The size depends on the old distance, not on how far the piece went. From distance 9 a
        // move nearer earns 9 / 2 = 4, whether it gains one step or five.
        if (dTo > dFrom) d = -(dFrom / 2);
        if (dTo < dFrom) d = dFrom / 2;
        c += p > 0 ? d : -d;
    }
    if (p == WR && f < 25 && t == 25) c += 4;
    if (p == WR && f < 25 && t > 26) c -= 5;
    if (p == WR && f > 26 && t == 26) c += 5;
    if (p == WR && f > 26 && t < 25) c -= 5;
    if (p == BR && f < 95 && t == 95) c -= 4;
    if (p == BR && f < 95 && t > 96) c += 5;
    if (p == BR && f > 96 && t == 96) c -= 5;
    if (p == BR && f > 96 && t < 95) c += 5;
    if (p == WB && f == 27) c += t == 54 ? 18 : 11;
    if (p == WB && f == 24) c += t == 57 ? 17 : 10;
    if (p == WN && f == 28) c += 8;
    if (p == WN && f == 23) c += 6;
    if (p == WP && f == 36) c += t == 56 ? 17 : 11;
    if (p == WP && f == 35) c += 7;
    if (p == BP && f == 86) c -= t == 66 ? 17 : 11;
    if (p == BP && f == 85) c -= 7;
    if (p == BB && f == 97) c -= t == 64 ? 18 : 11;
    if (p == BB && f == 94) c -= t == 67 ? 17 : 10;
    if (p == BN && f == 98) c -= 8;
    if (p == BN && f == 93) c -= 6;
    c += DoubledPawns(m);
    if (p == WP) c += Srch.PawnAdvanceBonus;
    if (p == BP) c -= Srch.PawnAdvanceBonus;
    if (p == WN && (t % 10 == 2 || t % 10 == 9)) c -= 10;
    if (p == BN && (t % 10 == 2 || t % 10 == 9)) c += 10;
    if (p == WN && (t < 40 || t > 90)) c -= 15;
    if (p == BN && (t < 30 || t > 80)) c += 15;
    if (p == WR && t > 80) c += 4;
    if (p == BR && t < 40) c -= 4;
    if (m.Captured != Empty && Srch.MaterialBalance > 250) c += 10;
    if (m.Captured != Empty && Srch.MaterialBalance < -250) c -= 10;
    return c;
}

void ShowProgress(const Move& entry, int index, int count) {
    // The old text is redrawn in colour 0 at the same spot before the new one, so RootText must
    // still hold exactly what was last drawn.
    SetColor(0);
    OutTextXY(310, 460, Srch.RootText);
    char counter[24];
    std::snprintf(counter, sizeof counter, " (%d/%d)", index, count);
    Srch.RootText = MoveName(entry.From, entry.To) + counter;
    SetColor(9);
    OutTextXY(310, 460, Srch.RootText);
}

// Steps 1 to 16 of one root move; true when it mates.
bool RootMove(bool white, int i, int count) {
    const Move entry = Pos.MoveList[1].Moves[i];
    Board saved;
    CopyBoard(saved, Pos.GameBoard);
    // The rules read the board with the moving piece lifted and nothing else changed yet.
    const int8_t piece = Pos.GameBoard[entry.From];
    Pos.EnPassantTarget[2] = 0;
    Pos.GameBoard[entry.From] = Empty;
    if (!Srch.MatePhase && Srch.MaxDepth > 1) ShowProgress(entry, i, count);
    if (Srch.MaxDepth == 1) {
        if (!Srch.MatePhase) {
            Made lifted;
            lifted.From = entry.From;
            lifted.To = entry.To;
            lifted.Piece = piece;
            lifted.Captured = Pos.GameBoard[entry.To];
            Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + RootRules(lifted));
        }
        // RunningEval equals MaterialBalance when a root move begins, so the difference is the sum
        // of the rules. Deeper iterations add this stored bonus instead of working the rules out
        // again; the castling terms are not in it, as MakeLineMove adds them each time.
        Srch.RootBonus[i] = static_cast<int16_t>(Srch.RunningEval - Srch.MaterialBalance);
    } else {
        Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + Srch.RootBonus[i]);
    }
    // MakeLineMove reads the moving piece from its starting square, so it has to be back there
    // first.
    Pos.GameBoard[entry.From] = piece;
    const Made m = MakeLineMove(entry, 2, true);

    if (!Srch.MatePhase) {
        const bool chased = white ? Srch.LoneBlackKing : Srch.LoneWhiteKing;
        // The king squares are already those after the move. Distances up to 2 are free; kings on
        // 26 and 96 are 7 ranks apart, which costs the chasing side 140.
        if (chased) {
            const int fd = Abs(Pos.WhiteKingSquare % 10 - Pos.BlackKingSquare % 10);
            const int rd = Abs(Pos.WhiteKingSquare / 10 - Pos.BlackKingSquare / 10);
            int change = 0;
            if (fd > 2) change += 20 * fd;
            if (rd > 2) change += 20 * rd;
            Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + (white ? -change : change));
        }
        int change = CaptureChange(m, RootCapture);
        if (m.Piece == WP) change += m.To > 90 ? 765 : m.To > 80 ? 10 : m.To > 70 ? 5 : 0;
        if (m.Piece == BP) change -= m.To < 30 ? 765 : m.To < 40 ? 10 : m.To < 50 ? 5 : 0;
        Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + change);
    }
    GenerateMoves(!white, 2);
    const int n = Pos.MoveList[2].Count;
    if (!Srch.MatePhase) {
        if (Srch.MaxDepth == 1 && n >= 1) Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + Hanging(m, 2, LineCapture));
        if (Srch.MaxDepth < 3) Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + (white ? -n : n));
    }
    if (n == Checkmate) Srch.RunningEval = white ? 30000 : -30000;
    if (n == Stalemate) Srch.RunningEval = 0;
    if (n > 0 && !Srch.MatePhase && Srch.MaxDepth == 1) {
        // The first match ends the loop, so a position held several times in the history counts
        // once.
        for (int k = 1; k <= HistorySize; ++k) {
            if (!SamePlacement(Pos.GameBoard, Pos.PositionHistory[k])) continue;
            if (Srch.MaterialBalance > 250) {
                Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval - 90);
                // Also kept in the bonus, because this test runs at depth 1 and deeper iterations
                // would otherwise lose the penalty. The near-equal case below sets the running
                // value to 0 and leaves the bonus alone.
                Srch.RootBonus[i] = static_cast<int16_t>(Srch.RootBonus[i] - 90);
            } else if (Srch.MaterialBalance < -250) {
                Srch.RunningEval = static_cast<int16_t>(Srch.RunningEval + 90);
                Srch.RootBonus[i] = static_cast<int16_t>(Srch.RootBonus[i] + 90);
            } else {
                Srch.RunningEval = 0;
            }
            break;
        }
    }
    const bool checks = entry.Score == 1;
    if (!Srch.MatePhase) {
        // This score already includes the shift from RootSearch. An interrupted search returns a
        // partial value, so the move goes back to this one.
        const int16_t old = Srch.RootScore[i];
        if (n < 1 || Srch.MaxDepth == 1) {
            Srch.RootScore[i] = Srch.RunningEval;
        } else {
            Srch.RootScore[i] = Search(!white, 2, checks);
            if (Srch.StopSearch) Srch.RootScore[i] = old;
        }
    } else {
        const int replyLimit = Srch.NarrowMateSearch ? 2 : 3;
        // Such moves are settled without a search. Those with too many replies get 28400 against
        // the mover, which makes RootSearch skip them in later iterations.
        if (n > replyLimit || n < 1 || Srch.MaxDepth == 1) {
            Srch.RootScore[i] = Srch.RunningEval;
            if (n > replyLimit) Srch.RootScore[i] = white ? -28400 : 28400;
            if (Srch.MaxDepth > 1) ++Srch.PrunedRootMoves;
        } else {
            Srch.RootScore[i] = Search(!white, 2, checks);
        }
    }
    const int score = Srch.RootScore[i];
    // Needed although the whole board is copied back below: it also restores the king squares and
    // the en-passant target.
    TakeBackLineMove(m, 2);
    Srch.RunningEval = Srch.MaterialBalance;
    CopyBoard(Pos.GameBoard, saved);
    if (!Srch.MatePhase) {
        // This bound lets Search cut off at ply 2 for the root moves that follow.
        if (white && score > Srch.PlyBest[1]) Srch.PlyBest[1] = static_cast<int16_t>(score);
        if (!white && score < Srch.PlyBest[1]) Srch.PlyBest[1] = static_cast<int16_t>(score);
    }
    return white ? score > 29900 : score < -29900;
}

}  // namespace

// Returns the best value for the side to move from the list at this ply, which must be filled
// already. After a stop the value covers just the moves tried so far.
int16_t Search(bool white, int16_t ply, bool checked) {
    const PlyMoveList& list = Pos.MoveList[ply];
    // Holds in the last two plies of a normal search: at MaxDepth 5, plies 4 and 5.
    const bool selective = Engine.MateDepth == 0 && !Srch.MatePhase && ply > Srch.MaxDepth - 2;
    int best = white ? -32000 : 32000;
    if (selective) {
        bool quiet = false;
        for (int i = 1; i <= list.Count; ++i)
            if (list.Moves[i].Score == 0) quiet = true;
        // With a quiet move at hand the side need not capture, so the present evaluation serves as
        // a floor. Without one it must take the best of the moves it has.
        if (quiet) best = Srch.RunningEval;
    }
    Srch.PlyBest[ply] = static_cast<int16_t>(white ? -31000 : 31000);

    bool cut = false;
    // Scanning the list once per class tries the moves in class order and keeps list order within
    // a class, without sorting the list.
    for (int pass = 1; pass <= 7; ++pass) {
        for (int i = 1; i <= list.Count; ++i) {
            if (ClassOf(list.Moves[i], white, checked) == pass) {
                const int value = TryLineMove(white, ply, list.Moves[i], pass);
                if (white ? value > best : value < best) best = value;
                if (white ? best > 29900 : best < -29900) cut = true;
                if (!Srch.MatePhase) {
                    if (ply == 2) {
                        // A root move is refuted here only when it is worse than the best by more
                        // than 40. With White to move and PlyBest[1] at 10, a value of 50 goes on
                        // and 51 cuts. At deeper plies equality is enough.
                        if (white ? best - 40 > Srch.PlyBest[1] : best + 40 < Srch.PlyBest[1]) cut = true;
                    } else {
                        if (white ? best >= Srch.PlyBest[ply - 1] : best <= Srch.PlyBest[ply - 1]) cut = true;
                    }
                    if (ply < Srch.MaxDepth) {
                        if (white ? Srch.PlyBest[ply] < best : Srch.PlyBest[ply] > best)
                            Srch.PlyBest[ply] = static_cast<int16_t>(best);
                    }
                }
            }
            if (cut || Srch.StopSearch) break;
        }
        // Leaves out class 7, the quiet moves of a side not in check; the floor set above stands
        // in for them.
        if (selective && pass == 6) break;
        if (cut || Srch.StopSearch) break;
    }
    return static_cast<int16_t>(best);
}

void RootSearch(bool white) {
    const int count = Pos.MoveList[1].Count;
    Srch.PlyBest[1] = static_cast<int16_t>(white ? -31000 : 31000);
    // MaxDepth must be at least 1. At depth 4 each score moves 25 against the side to move, before
    // any move is searched, so after a stop the moves not reached rank slightly lower than their
    // old scores would.
    const int shift = 100 / Srch.MaxDepth;
    for (int i = 1; i <= count; ++i)
        Srch.RootScore[i] = static_cast<int16_t>(Srch.RootScore[i] + (white ? -shift : shift));
    for (int i = 1; i <= count; ++i) {
        bool mate = false;
        // Scores of 28000 or more either way are decided, as a mate or a given-up move, and are
        // not searched again. A mate found now ends the iteration.
        if (Abs(Srch.RootScore[i]) < 28000) mate = RootMove(white, i, count);
        if (mate || Srch.StopSearch) break;
    }
}

}  // namespace zamu::reference
