// The legal move generator: board scan, per-piece proposals in their fixed order, castling,
// and the mate and stalemate codes.  The routines here are the plain form, which proposes
// every move to AddMove; movegen_fast.cpp gives the same list quicker where it can.
#include "rules/movegen.h"

#include "rules/directions.h"
#include "rules/movegen_fast.h"

namespace zamu {

namespace {


inline int Cell(int sq) { return Pos.GameBoard[sq]; }
// Step targets: white may go to an empty or black cell, black to an empty or white one.
inline bool WhiteMayEnter(int cell) { return cell < 1; }
inline bool BlackMayEnter(int cell) { return cell >= 0 && cell <= 9; }
inline bool IsWhitePiece(int cell) { return cell >= 1 && cell <= 9; }

void Add(GenState& state, int to) { AddMove(state, state.GenSquare, static_cast<Square>(to)); }

// Each ray gives its quiet moves nearest first, then its capture.
template <int N>
void WhiteSlides(GenState& state, const int (&steps)[N]) {
    for (int step : steps) {
        int t = state.GenSquare;
        while (Cell(t + step) == Empty) {
            t += step;
            Add(state, t);
        }
        if (Cell(t + step) < 0) Add(state, t + step);
    }
}

template <int N>
void BlackSlides(GenState& state, const int (&steps)[N]) {
    for (int step : steps) {
        int t = state.GenSquare;
        while (Cell(t + step) == Empty) {
            t += step;
            Add(state, t);
        }
        if (IsWhitePiece(Cell(t + step))) Add(state, t + step);
    }
}

void WhiteQueenMoves(GenState& state) { WhiteSlides(state, QueenSteps); }
void WhiteRookMoves(GenState& state) { WhiteSlides(state, RookSteps); }
void WhiteBishopMoves(GenState& state) { WhiteSlides(state, BishopSteps); }
void BlackQueenMoves(GenState& state) { BlackSlides(state, QueenSteps); }
void BlackRookMoves(GenState& state) { BlackSlides(state, RookSteps); }
void BlackBishopMoves(GenState& state) { BlackSlides(state, BishopSteps); }

void WhiteKnightMoves(GenState& state) {
    for (int jump : WhiteKnightJumps) {
        if (WhiteMayEnter(Cell(state.GenSquare + jump))) Add(state, state.GenSquare + jump);
    }
}

void BlackKnightMoves(GenState& state) {
    for (int jump : BlackKnightJumps) {
        if (BlackMayEnter(Cell(state.GenSquare + jump))) Add(state, state.GenSquare + jump);
    }
}

void WhitePawnMoves(GenState& state) {
    const int s = state.GenSquare;
    const int target = Pos.EnPassantTarget[state.Ply];
    if (s + 11 == target) {
        state.EnPassantTry = true;
        Add(state, s + 11);
    } else if (s + 9 == target) {
        state.EnPassantTry = true;
        Add(state, s + 9);
    }
    state.EnPassantTry = false;
    // Below square 40 a pawn may step twice, also one that stands on its first rank.
    if (s < 40 && Cell(s + 10) == Empty && Cell(s + 20) == Empty) Add(state, s + 20);
    if (Cell(s + 10) == Empty) Add(state, s + 10);
    if (Cell(s + 9) < 0) Add(state, s + 9);
    if (Cell(s + 11) < 0) Add(state, s + 11);
}

void BlackPawnMoves(GenState& state) {
    const int s = state.GenSquare;
    const int target = Pos.EnPassantTarget[state.Ply];
    if (s - 11 == target) {
        state.EnPassantTry = true;
        Add(state, s - 11);
    } else if (s - 9 == target) {
        state.EnPassantTry = true;
        Add(state, s - 9);
    }
    state.EnPassantTry = false;
    if (s > 80 && Cell(s - 10) == Empty && Cell(s - 20) == Empty) Add(state, s - 20);
    if (Cell(s - 10) == Empty) Add(state, s - 10);
    if (IsWhitePiece(Cell(s - 11))) Add(state, s - 11);
    if (IsWhitePiece(Cell(s - 9))) Add(state, s - 9);
}

int16_t ListCount(const GenState& state) { return Pos.MoveList[state.Ply].Count; }

// One king step; true when it was legal and stored.
bool WhiteKingStep(GenState& state, int to) {
    const int16_t before = ListCount(state);
    if (WhiteMayEnter(Cell(to))) Add(state, to);
    return ListCount(state) > before;
}

bool BlackKingStep(GenState& state, int to) {
    const int16_t before = ListCount(state);
    if (BlackMayEnter(Cell(to))) Add(state, to);
    return ListCount(state) > before;
}

// The steps to f1 and d1 record whether the king may pass over those squares: a castling
// king never crosses an attacked square, and AddMove rejects an attacked destination.
void WhiteKingMoves(GenState& state) {
    const int s = state.GenSquare;
    state.SavedCount = ListCount(state);
    WhiteKingStep(state, s + 1);
    state.KingSideStepOK = ListCount(state) > state.SavedCount;
    WhiteKingStep(state, s + 9);
    WhiteKingStep(state, s + 10);
    WhiteKingStep(state, s + 11);
    state.SavedCount = ListCount(state);
    WhiteKingStep(state, s - 1);
    state.QueenSideStepOK = ListCount(state) > state.SavedCount;
    WhiteKingStep(state, s - 9);
    WhiteKingStep(state, s - 10);
    WhiteKingStep(state, s - 11);

    if (s != 26 || Pos.WhiteKingMoved || InCheck(state)) return;
    if (!Pos.WhiteRookA1Moved && state.QueenSideStepOK && Cell(22) == Rook && Cell(23) == Empty &&
        Cell(24) == Empty && Cell(25) == Empty) {
        Add(state, 24);
    }
    if (!Pos.WhiteRookH1Moved && state.KingSideStepOK && Cell(29) == Rook && Cell(28) == Empty &&
        Cell(27) == Empty) {
        Add(state, 28);
    }
}

void BlackKingMoves(GenState& state) {
    const int s = state.GenSquare;
    state.SavedCount = ListCount(state);
    BlackKingStep(state, s - 1);
    state.QueenSideStepOK = ListCount(state) > state.SavedCount;
    BlackKingStep(state, s - 9);
    BlackKingStep(state, s - 10);
    BlackKingStep(state, s - 11);
    state.SavedCount = ListCount(state);
    BlackKingStep(state, s + 1);
    state.KingSideStepOK = ListCount(state) > state.SavedCount;
    BlackKingStep(state, s + 9);
    BlackKingStep(state, s + 10);
    BlackKingStep(state, s + 11);

    if (s != 96 || Pos.BlackKingMoved || InCheck(state)) return;
    if (!Pos.BlackRookA8Moved && state.QueenSideStepOK && Cell(92) == -Rook && Cell(93) == Empty &&
        Cell(94) == Empty && Cell(95) == Empty) {
        Add(state, 94);
    }
    if (!Pos.BlackRookH8Moved && state.KingSideStepOK && Cell(99) == -Rook && Cell(98) == Empty &&
        Cell(97) == Empty) {
        Add(state, 98);
    }
}

void GenerateWhite(GenState& state) {
    for (int sq = 99; sq >= 22; --sq) {
        state.GenSquare = static_cast<Square>(sq);
        switch (Cell(sq)) {
            case King: WhiteKingMoves(state); break;
            case Queen: WhiteQueenMoves(state); break;
            case Rook: WhiteRookMoves(state); break;
            case Bishop: WhiteBishopMoves(state); break;
            case Knight: WhiteKnightMoves(state); break;
            case Pawn: WhitePawnMoves(state); break;
            default: break;
        }
    }
}

void GenerateBlack(GenState& state) {
    for (int sq = 22; sq <= 99; ++sq) {
        const int cell = Cell(sq);
        if (cell >= 0) continue;
        state.GenSquare = static_cast<Square>(sq);
        switch (cell) {
            case -King: BlackKingMoves(state); break;
            case -Queen: BlackQueenMoves(state); break;
            case -Rook: BlackRookMoves(state); break;
            case -Bishop: BlackBishopMoves(state); break;
            case -Knight: BlackKnightMoves(state); break;
            default: BlackPawnMoves(state); break;
        }
    }
}

}  // namespace

GeneratorHooks GenHooks;

void GenerateMoves(bool white, int16_t ply) {
    GenHooks.Poll();
    GenState state;
    state.White = white;
    state.Ply = ply;
    Pos.MoveList[ply].Count = 0;
    // Nearly every position takes the quick path; a set-up position whose other king already
    // stands attacked, or whose kings stand side by side, is generated by making and testing
    // every move.
    if (!GenerateQuickly(state)) {
        if (white) {
            GenerateWhite(state);
        } else {
            GenerateBlack(state);
        }
    }
    if (Pos.MoveList[ply].Count == 0) Pos.MoveList[ply].Count = InCheck(state) ? Checkmate : Stalemate;
}

bool IsListedMove(Square from, Square to) {
    const PlyMoveList& list = Pos.MoveList[1];
    for (int i = 1; i <= list.Count; ++i)
        if (list.Moves[i].From == from && list.Moves[i].To == to) return true;
    return false;
}

int16_t CountMoves(bool white, int16_t ply) {
    GenState state;
    state.White = white;
    state.Ply = ply;
    int count = CountQuickly(state);
    if (count < 0) {
        Pos.MoveList[ply].Count = 0;
        if (white) {
            GenerateWhite(state);
        } else {
            GenerateBlack(state);
        }
        count = Pos.MoveList[ply].Count;
    }
    if (count == 0) return InCheck(state) ? Checkmate : Stalemate;
    return static_cast<int16_t>(count);
}

}  // namespace zamu
