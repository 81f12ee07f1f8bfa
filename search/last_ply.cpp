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

// The column and row of every cell, to tell whether two squares share a rank, a file or a
// diagonal without dividing.
struct CellLines {
    int8_t Column[BoardCells + 1];
    int8_t Row[BoardCells + 1];
};

constexpr CellLines BuildCellLines() {
    CellLines lines{};
    for (int cell = 0; cell <= BoardCells; ++cell) {
        lines.Column[cell] = static_cast<int8_t>(cell % 10);
        lines.Row[cell] = static_cast<int8_t>(cell / 10);
    }
    return lines;
}

constexpr CellLines Cells = BuildCellLines();

inline bool OnOneLine(int a, int b) {
    const int columns = Cells.Column[a] - Cells.Column[b], rows = Cells.Row[a] - Cells.Row[b];
    return columns == 0 || rows == 0 || columns == rows || columns == -rows;
}

// What every candidate move of the side needs: whether its king stands in check, and where.
// A piece other than the king that stands on no line with its own king, moved while the king
// is not in check, cannot leave the king attacked: only the lines through the square it
// leaves change, and the other king's steps do not.
template <bool White>
struct Mover {
    bool Checked;
    int King = White ? Pos.WhiteKingSquare : Pos.BlackKingSquare;

    bool FreeToMove(int from) const { return !Checked && !OnOneLine(from, King); }
    bool Legal(int from, int to) const { return FreeToMove(from) || line::Legal<White>(from, to); }
};

template <bool White>
bool SlideHasLegalMove(const Mover<White>& mover, int from, const int* steps, int count) {
    const Board& board = Pos.GameBoard;
    const bool free = mover.FreeToMove(from);
    for (int i = 0; i < count; ++i) {
        int to = from + steps[i];
        while (board[to] == Empty) {
            if (free || Legal<White>(from, to)) return true;
            to += steps[i];
        }
        if (Takes<White>(board[to]) && (free || Legal<White>(from, to))) return true;
    }
    return false;
}

template <bool White>
bool StepHasLegalMove(const Mover<White>& mover, int from, const int* steps, bool king) {
    const bool free = !king && mover.FreeToMove(from);
    for (int i = 0; i < 8; ++i) {
        const int to = from + steps[i];
        if (MayEnter<White>(Pos.GameBoard[to]) && (free || Legal<White>(from, to))) return true;
    }
    return false;
}

// The pawn's moves as the generator proposes them: en passant, double step, single step,
// captures.  En passant empties two squares of a rank, so it is always made and tested.
template <bool White>
bool PawnHasLegalMove(const Mover<White>& mover, int from, int16_t ply) {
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
        mover.Legal(from, from + 20 * s))
        return true;
    if (board[from + 10 * s] == Empty && mover.Legal(from, from + 10 * s)) return true;
    if (Takes<White>(board[from + 9 * s]) && mover.Legal(from, from + 9 * s)) return true;
    return Takes<White>(board[from + 11 * s]) && mover.Legal(from, from + 11 * s);
}

template <bool White>
bool PieceHasLegalMove(const Mover<White>& mover, int from, int kind, int16_t ply) {
    switch (kind) {
        case King: return StepHasLegalMove<White>(mover, from, KingSteps, true);
        case Queen: return SlideHasLegalMove<White>(mover, from, QueenSteps, 8);
        case Rook: return SlideHasLegalMove<White>(mover, from, RookSteps, 4);
        case Bishop: return SlideHasLegalMove<White>(mover, from, BishopSteps, 4);
        case Knight: return StepHasLegalMove<White>(mover, from, KnightJumps, false);
        default: return PawnHasLegalMove<White>(mover, from, ply);
    }
}

// The kind of the side's piece on a cell, or 0 (for Black any negative code other than the
// five pieces is a pawn, as in the generator).
template <bool White>
int OwnKind(int cell) {
    const int kind = White ? cell : -cell;
    return kind >= King && kind <= (White ? Pawn : OffBoard) ? kind : 0;
}

// First the pieces that are free to move, which need no test of the king, then the others.
// Castling is left out: it needs the king's step beside it to be legal, which is a legal
// move already.
template <bool White>
bool HasLegalMove(const Mover<White>& mover, int16_t ply) {
    const Board& board = Pos.GameBoard;
    if (!mover.Checked) {
        // From the side's second rank on, toward the other side, then its first rank, where
        // the pieces mostly stand on a line with their castled king.
        for (int k = 0; k < 78; ++k) {
            const int from = White ? 32 + (k < 68 ? k : k - 78) : 89 - (k < 68 ? k : k - 78);
            const int kind = OwnKind<White>(board[from]);
            if (kind > King && mover.FreeToMove(from) && PieceHasLegalMove<White>(mover, from, kind, ply)) return true;
        }
    }
    for (int from = 22; from <= 99; ++from) {
        const int kind = OwnKind<White>(board[from]);
        if (kind == 0 || (kind > King && mover.FreeToMove(from))) continue;
        if (PieceHasLegalMove<White>(mover, from, kind, ply)) return true;
    }
    return false;
}

// A legal capture on `square` by a piece of `White`: pawns, knights, sliders, king.  Moves
// onto an occupied square are captures only, so nothing else can land there.
template <bool White>
bool LegalCaptureOn(const Mover<White>& mover, int square) {
    const Board& board = Pos.GameBoard;
    constexpr int s = White ? 1 : -1;
    // A white pawn takes toward +9 and +11, a black one toward -9 and -11.
    if (board[square - 9 * s] == Pawn * s && mover.Legal(square - 9 * s, square)) return true;
    if (board[square - 11 * s] == Pawn * s && mover.Legal(square - 11 * s, square)) return true;
    for (int jump : KnightJumps)
        if (board[square + jump] == Knight * s && mover.Legal(square + jump, square)) return true;
    // Inline: the browser build called it, twice for every capture looked for.
    auto slidesHere = [&](const int (&steps)[4], int8_t kind) __attribute__((always_inline)) {
        for (int step : steps) {
            int from = square + step;
            while (board[from] == Empty) from += step;
            const int8_t cell = board[from];
            if ((cell == Queen * s || cell == kind * s) && mover.Legal(from, square)) return true;
        }
        return false;
    };
    if (slidesHere(RookSteps, Rook) || slidesHere(BishopSteps, Bishop)) return true;
    for (int step : KingSteps)
        if (board[square + step] == King * s && Legal<White>(square + step, square)) return true;
    return false;
}

template <bool White>
int16_t Replies(int16_t ply, Square arrival, bool checked, bool& landsOn) {
    const Mover<White> mover{checked};
    landsOn = Takes<White>(Pos.GameBoard[arrival]) && LegalCaptureOn<White>(mover, arrival);
    if (landsOn || HasLegalMove<White>(mover, ply)) return 1;
    return mover.Checked ? Checkmate : Stalemate;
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

int16_t LastPlyReplies(bool white, int16_t ply, Square arrival, bool checked, bool& landsOn) {
    PollTime();
    return white ? Replies<true>(ply, arrival, checked, landsOn) : Replies<false>(ply, arrival, checked, landsOn);
}

bool ListCannotOverflow(int depth) {
    const int ownMoves = (depth + 1) / 2;
    return MostLegalMoves(true, ownMoves) <= MaxMoves && MostLegalMoves(false, ownMoves) <= MaxMoves;
}

}  // namespace zamu::line
