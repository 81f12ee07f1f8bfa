// A plain transcription of the rules of the generator, kept as the reference that the
// engine's optimised generator must match move for move (order, squares and scores).
// It works on the shared board and fills MoveList[ply] exactly as the real one, but does not
// run the time poll.
#include "tests/rules/reference_rules.h"

namespace zamu::reference {

namespace {

constexpr int Orthogonal[4] = {1, -1, 10, -10};
constexpr int Diagonal[4] = {11, -11, 9, -9};
constexpr int KnightJumps[8] = {8, 12, -8, -12, -19, 21, 19, -21};
constexpr int KingSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};

// The first non-empty cell from `target` along `step` (a piece or OffBoard).
inline int FirstPieceOnRay(const Board& board, int target, int step) {
    int sq = target + step;
    while (board[sq] == Empty) sq += step;
    return board[sq];
}

// Whether a piece of the colour `sign` (+1 white, -1 black) attacks `target` by a slide, a
// pawn capture or a knight jump.  The attacking king is left out: this is the gives-check test.
bool AttackedWithoutKing(const Board& board, int target, int sign) {
    bool hit = false;
    for (int step : Orthogonal) {
        int piece = FirstPieceOnRay(board, target, step) * sign;
        hit |= piece == Queen || piece == Rook;
    }
    for (int step : Diagonal) {
        int piece = FirstPieceOnRay(board, target, step) * sign;
        hit |= piece == Queen || piece == Bishop;
    }
    // A white pawn attacks from below the target, a black pawn from above.
    hit |= board[target - 9 * sign] == Pawn * sign || board[target - 11 * sign] == Pawn * sign;
    for (int jump : KnightJumps) hit |= board[target + jump] == Knight * sign;
    return hit;
}

// The full attack test of InCheck: the gives-check test plus the attacking king next door.
bool Attacked(const Board& board, int target, int sign) {
    bool hit = AttackedWithoutKing(board, target, sign);
    for (int step : KingSteps) hit |= board[target + step] == King * sign;
    return hit;
}

void RefMakeMove(GenState& state, Square from, Square to) {
    Board& board = Pos.GameBoard;
    state.MovedPiece = board[from];
    state.CapturedPiece = board[to];
    board[from] = Empty;

    if (state.EnPassantTry) {
        // The pawn taken en passant stands beside From, on the file of To.
        if (state.MovedPiece == Pawn) {
            if (to == from + 11) board[from + 1] = Empty;
            if (to == from + 9) board[from - 1] = Empty;
        } else if (state.MovedPiece == -Pawn) {
            if (to == from - 11) board[from - 1] = Empty;
            if (to == from - 9) board[from + 1] = Empty;
        }
    }

    if (state.MovedPiece == Pawn && to > 90) {
        board[to] = Queen;
    } else if (state.MovedPiece == -Pawn && to < 30) {
        board[to] = -Queen;
    } else {
        board[to] = static_cast<int8_t>(state.MovedPiece);
    }

    // A king move of two files is castling: the rook comes along.
    if (state.MovedPiece == King) {
        if (to - from == 2) { board[27] = Rook; board[29] = Empty; }
        if (from - to == 2) { board[25] = Rook; board[22] = Empty; }
        Pos.WhiteKingSquare = to;
    } else if (state.MovedPiece == -King) {
        if (to - from == 2) { board[97] = -Rook; board[99] = Empty; }
        if (from - to == 2) { board[95] = -Rook; board[92] = Empty; }
        Pos.BlackKingSquare = to;
    }

    // On the board after the move, so discovered checks, the castling rook, the new queen and
    // a line opened by the pawn taken en passant all count.
    if (state.MovedPiece > 0) {
        state.GivesCheck = AttackedWithoutKing(board, Pos.BlackKingSquare, +1);
    } else {
        state.GivesCheck = AttackedWithoutKing(board, Pos.WhiteKingSquare, -1);
    }
}

void RefUnmakeMove(GenState& state, Square from, Square to) {
    Board& board = Pos.GameBoard;
    board[from] = static_cast<int8_t>(state.MovedPiece);   // a promoted queen is a pawn again
    board[to] = static_cast<int8_t>(state.CapturedPiece);

    if (state.EnPassantTry) {
        if (state.MovedPiece == Pawn) {
            if (to == from + 11) board[from + 1] = -Pawn;
            if (to == from + 9) board[from - 1] = -Pawn;
        } else if (state.MovedPiece == -Pawn) {
            if (to == from - 11) board[from - 1] = Pawn;
            if (to == from - 9) board[from + 1] = Pawn;
        }
    }

    if (state.MovedPiece == King) {
        if (to - from == 2) { board[27] = Empty; board[29] = Rook; }
        if (from - to == 2) { board[25] = Empty; board[22] = Rook; }
        Pos.WhiteKingSquare = from;
    } else if (state.MovedPiece == -King) {
        if (to - from == 2) { board[97] = Empty; board[99] = -Rook; }
        if (from - to == 2) { board[95] = Empty; board[92] = -Rook; }
        Pos.BlackKingSquare = from;
    }
}

bool KingAttacked(bool white) {
    if (white) return Attacked(Pos.GameBoard, Pos.WhiteKingSquare, -1);
    return Attacked(Pos.GameBoard, Pos.BlackKingSquare, +1);
}

bool RefInCheck(const GenState& state) { return KingAttacked(state.White); }

void RefAddMove(GenState& state, Square from, Square to) {
    RefMakeMove(state, from, to);
    PlyMoveList& list = Pos.MoveList[state.Ply];
    if (!RefInCheck(state) && list.Count < MaxMoves) {
        ++list.Count;
        Move& entry = list.Moves[list.Count];
        entry.From = static_cast<uint8_t>(from);
        entry.To = static_cast<uint8_t>(to);
        entry.Score = static_cast<uint8_t>(state.CapturedPiece < 0 ? -state.CapturedPiece : state.CapturedPiece);
        if (state.GivesCheck) entry.Score = 1;
    }
    RefUnmakeMove(state, from, to);
}

constexpr int QueenSteps[8] = {-1, -9, -10, -11, 1, 9, 10, 11};
constexpr int RookSteps[4] = {-1, -10, 1, 10};
constexpr int BishopSteps[4] = {-9, -11, 9, 11};
constexpr int WhiteKnightJumps[8] = {21, 19, 12, 8, -21, -19, -12, -8};
constexpr int BlackKnightJumps[8] = {-21, -19, -12, -8, 21, 19, 12, 8};

inline int Cell(int sq) { return Pos.GameBoard[sq]; }
// Step targets: white may go to an empty or black cell, black to an empty or white one.
inline bool WhiteMayEnter(int cell) { return cell < 1; }
inline bool BlackMayEnter(int cell) { return cell >= 0 && cell <= 9; }
inline bool IsWhitePiece(int cell) { return cell >= 1 && cell <= 9; }

void Add(GenState& state, int to) { RefAddMove(state, state.GenSquare, static_cast<Square>(to)); }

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

    if (s != 26 || Pos.WhiteKingMoved || RefInCheck(state)) return;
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

    if (s != 96 || Pos.BlackKingMoved || RefInCheck(state)) return;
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

void GenerateMoves(bool white, int16_t ply) {
    PlyMoveList& list = Pos.MoveList[ply];
    GenState state;
    state.White = white;
    state.Ply = ply;
    list.Count = 0;
    if (white) {
        GenerateWhite(state);
    } else {
        GenerateBlack(state);
    }
    if (list.Count == 0) list.Count = RefInCheck(state) ? Checkmate : Stalemate;
}

bool RefInCheck(bool white) { return KingAttacked(white); }

}  // namespace zamu::reference
