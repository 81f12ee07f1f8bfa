// The replies at the last ply: one legal move, and the legal captures on one square, found by
// making each candidate on the board, testing the mover's king and taking it back.
#include "search/last_ply.h"

#include <algorithm>

#include "rules/directions.h"
#include "rules/movegen.h"
#include "search/search.h"

namespace zamu::line {

namespace {

constexpr int KingSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
constexpr int KnightJumps[8] = {8, 12, -8, -12, -19, 21, 19, -21};

// The generator's target tests: a white piece may enter a cell below 1, a black one a cell
// holding 0..9; a white piece takes on a negative cell, a black one on 1..9.
template <bool White>
bool MayEnter(int cell) { return White ? cell < 1 : (cell >= 0 && cell <= 9); }
template <bool White>
bool Takes(int cell) { return White ? cell < 0 : (cell >= 1 && cell <= 9); }

// Whether the move leaves the mover's king unattacked; `passedPawn` is the square of a pawn
// taken en passant, or 0.  Promotion changes nothing here: the arriving piece is the mover's
// either way.
template <bool White>
bool Legal(int from, int to, int passedPawn = 0) {
    Board& board = Pos.GameBoard;
    const int8_t piece = board[from], captured = board[to];
    const int8_t passed = board[passedPawn];
    Square& king = White ? Pos.WhiteKingSquare : Pos.BlackKingSquare;
    const Square kingWas = king;
    board[from] = Empty;
    board[to] = piece;
    if (passedPawn != 0) board[passedPawn] = Empty;
    if (piece == (White ? King : -King)) king = static_cast<Square>(to);
    const bool legal = !InCheck(White);
    king = kingWas;
    if (passedPawn != 0) board[passedPawn] = passed;
    board[to] = captured;
    board[from] = piece;
    return legal;
}

template <bool White>
bool SlideHasLegalMove(int from, const int* steps, int count) {
    const Board& board = Pos.GameBoard;
    for (int i = 0; i < count; ++i) {
        int to = from + steps[i];
        while (board[to] == Empty) {
            if (Legal<White>(from, to)) return true;
            to += steps[i];
        }
        if (Takes<White>(board[to]) && Legal<White>(from, to)) return true;
    }
    return false;
}

template <bool White>
bool StepHasLegalMove(int from, const int* steps) {
    for (int i = 0; i < 8; ++i) {
        const int to = from + steps[i];
        if (MayEnter<White>(Pos.GameBoard[to]) && Legal<White>(from, to)) return true;
    }
    return false;
}

// The pawn's moves as the generator proposes them: en passant, double step, single step,
// captures.
template <bool White>
bool PawnHasLegalMove(int from, int16_t ply) {
    const Board& board = Pos.GameBoard;
    constexpr int s = White ? 1 : -1;
    const int target = Pos.EnPassantTarget[ply];
    if (from + 11 * s == target) {
        if (Legal<White>(from, target, from + s)) return true;
    } else if (from + 9 * s == target) {
        if (Legal<White>(from, target, from - s)) return true;
    }
    const bool homeRanks = White ? from < 40 : from > 80;
    if (homeRanks && board[from + 10 * s] == Empty && board[from + 20 * s] == Empty &&
        Legal<White>(from, from + 20 * s))
        return true;
    if (board[from + 10 * s] == Empty && Legal<White>(from, from + 10 * s)) return true;
    if (Takes<White>(board[from + 9 * s]) && Legal<White>(from, from + 9 * s)) return true;
    return Takes<White>(board[from + 11 * s]) && Legal<White>(from, from + 11 * s);
}

// Castling is left out: it needs the king's step beside it to be legal, which is a legal
// move already.
template <bool White>
bool HasLegalMove(int16_t ply) {
    const Board& board = Pos.GameBoard;
    for (int from = 22; from <= 99; ++from) {
        const int kind = White ? board[from] : -board[from];
        if (kind < King || kind > (White ? Pawn : OffBoard)) continue;   // black: any other negative code is a pawn
        bool found = false;
        switch (kind) {
            case King: found = StepHasLegalMove<White>(from, KingSteps); break;
            case Queen: found = SlideHasLegalMove<White>(from, QueenSteps, 8); break;
            case Rook: found = SlideHasLegalMove<White>(from, RookSteps, 4); break;
            case Bishop: found = SlideHasLegalMove<White>(from, BishopSteps, 4); break;
            case Knight: found = StepHasLegalMove<White>(from, KnightJumps); break;
            default: found = PawnHasLegalMove<White>(from, ply); break;
        }
        if (found) return true;
    }
    return false;
}

constexpr bool IsDiagonal(int step) { return step == 9 || step == -9 || step == 11 || step == -11; }

// A legal capture on `square` by a piece of `White`: pawns, knights, sliders, king.  Moves
// onto an occupied square are captures only, so nothing else can land there.
template <bool White>
bool LegalCaptureOn(int square) {
    const Board& board = Pos.GameBoard;
    constexpr int s = White ? 1 : -1;
    // A white pawn takes toward +9 and +11, a black one toward -9 and -11.
    if (board[square - 9 * s] == Pawn * s && Legal<White>(square - 9 * s, square)) return true;
    if (board[square - 11 * s] == Pawn * s && Legal<White>(square - 11 * s, square)) return true;
    for (int jump : KnightJumps)
        if (board[square + jump] == Knight * s && Legal<White>(square + jump, square)) return true;
    for (int step : KingSteps) {
        int from = square + step;
        while (board[from] == Empty) from += step;
        const int kind = board[from] * s;
        const bool slides = kind == Queen || kind == (IsDiagonal(step) ? Bishop : Rook);
        if (slides && Legal<White>(from, square)) return true;
    }
    for (int step : KingSteps)
        if (board[square + step] == King * s && Legal<White>(square + step, square)) return true;
    return false;
}

template <bool White>
int16_t Replies(int16_t ply, Square arrival, bool& landsOn) {
    landsOn = Takes<White>(Pos.GameBoard[arrival]) && LegalCaptureOn<White>(arrival);
    if (landsOn || HasLegalMove<White>(ply)) return 1;
    return InCheck(White) ? Checkmate : Stalemate;
}

// The most moves a piece can have: a queen in the middle 27, a rook 14, a bishop 13, a
// knight 8, a king 8 and two castlings, a pawn 4 (double step, single step, two captures).
constexpr int MostMoves[7] = {0, 10, 27, 14, 13, 8, 4};

// The own moves a pawn needs to reach the last rank (the double step from the home ranks
// covers two).
int MovesToPromote(bool white, int square) {
    const int rank = RankOf(static_cast<Square>(square));
    const int left = white ? 8 - rank : rank - 1;
    const bool home = white ? square < 40 : square > 80;
    return home && left >= 2 ? left - 1 : left;
}

int MostLegalMoves(bool white, int ownMoves) {
    int most = 0;
    int distances[64];
    int pawns = 0;
    for (int square = 22; square <= 99; ++square) {
        const int cell = Pos.GameBoard[square];
        if (cell == OffBoard || cell == Empty || (cell > 0) != white) continue;
        const int kind = white ? cell : -cell;
        most += kind <= Pawn ? MostMoves[kind] : MostMoves[Pawn];
        if (kind >= Pawn && pawns < 64) distances[pawns++] = MovesToPromote(white, square);
    }
    // One own move advances one pawn, so the nearest pawns promote first.
    std::sort(distances, distances + pawns);
    for (int i = 0; i < pawns && distances[i] <= ownMoves; ++i) {
        ownMoves -= distances[i];
        most += MostMoves[Queen] - MostMoves[Pawn];
    }
    return most;
}

}  // namespace

int16_t LastPlyReplies(bool white, int16_t ply, Square arrival, bool& landsOn) {
    PollTime();
    return white ? Replies<true>(ply, arrival, landsOn) : Replies<false>(ply, arrival, landsOn);
}

bool ListCannotOverflow(int depth) {
    const int ownMoves = (depth + 1) / 2;
    return MostLegalMoves(true, ownMoves) <= MaxMoves && MostLegalMoves(false, ownMoves) <= MaxMoves;
}

}  // namespace zamu::line
