// The legality filter of the generator: make a proposed move, test the mover's king, keep the
// move with its ordering score if legal, take it back.  Straight cell reads and writes on the
// one shared board.
#include "rules/movegen.h"

namespace zamu {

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

}  // namespace

void MakeMove(GenState& state, Square from, Square to) {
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

void UnmakeMove(GenState& state, Square from, Square to) {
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

bool InCheck(bool white) {
    if (white) return Attacked(Pos.GameBoard, Pos.WhiteKingSquare, -1);
    return Attacked(Pos.GameBoard, Pos.BlackKingSquare, +1);
}

bool InCheck(const GenState& state) { return InCheck(state.White); }

void AddMove(GenState& state, Square from, Square to) {
    MakeMove(state, from, to);
    PlyMoveList& list = Pos.MoveList[state.Ply];
    if (!InCheck(state) && list.Count < MaxMoves) {
        ++list.Count;
        Move& entry = list.Moves[list.Count];
        entry.From = static_cast<uint8_t>(from);
        entry.To = static_cast<uint8_t>(to);
        entry.Score = static_cast<uint8_t>(state.CapturedPiece < 0 ? -state.CapturedPiece : state.CapturedPiece);
        if (state.GivesCheck) entry.Score = 1;
    }
    UnmakeMove(state, from, to);
}

}  // namespace zamu
