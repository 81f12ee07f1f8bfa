// Played-game moves that can be taken back, and the count of legal move sequences built on them.
#include "rules/perft.h"

#include <algorithm>

#include "rules/movegen.h"

namespace zamu {

namespace {

void SaveFlags(bool (&flags)[6]) {
    flags[0] = Pos.WhiteKingMoved;
    flags[1] = Pos.WhiteRookA1Moved;
    flags[2] = Pos.WhiteRookH1Moved;
    flags[3] = Pos.BlackKingMoved;
    flags[4] = Pos.BlackRookA8Moved;
    flags[5] = Pos.BlackRookH8Moved;
}

void RestoreFlags(const bool (&flags)[6]) {
    Pos.WhiteKingMoved = flags[0];
    Pos.WhiteRookA1Moved = flags[1];
    Pos.WhiteRookH1Moved = flags[2];
    Pos.BlackKingMoved = flags[3];
    Pos.BlackRookA8Moved = flags[4];
    Pos.BlackRookH8Moved = flags[5];
}

// A move that starts or ends on a corner takes that rook's castling away for good, and any
// king move the king's; the flags are only ever set.
void SetCastlingFlags(int piece, Square from, Square to) {
    if (piece == King) Pos.WhiteKingMoved = true;
    if (piece == -King) Pos.BlackKingMoved = true;
    if (from == 22 || to == 22) Pos.WhiteRookA1Moved = true;
    if (from == 29 || to == 29) Pos.WhiteRookH1Moved = true;
    if (from == 92 || to == 92) Pos.BlackRookA8Moved = true;
    if (from == 99 || to == 99) Pos.BlackRookH8Moved = true;
}

// The castling rook's squares for a king move, or false when the move is not castling.
bool CastlingRook(int piece, Square from, Square to, Square& rookFrom, Square& rookTo) {
    if (piece == King && from == 26 && to == 28) { rookFrom = 29; rookTo = 27; return true; }
    if (piece == King && from == 26 && to == 24) { rookFrom = 22; rookTo = 25; return true; }
    if (piece == -King && from == 96 && to == 98) { rookFrom = 99; rookTo = 97; return true; }
    if (piece == -King && from == 96 && to == 94) { rookFrom = 92; rookTo = 95; return true; }
    return false;
}

// The square of the pawn taken by a pawn's diagonal step onto an empty square, else 0.
Square EnPassantVictim(int piece, Square from, Square to, int captured) {
    if (captured != Empty) return 0;
    if (piece == Pawn && to - from == 11) return static_cast<Square>(from + 1);
    if (piece == Pawn && to - from == 9) return static_cast<Square>(from - 1);
    if (piece == -Pawn && from - to == 11) return static_cast<Square>(from - 1);
    if (piece == -Pawn && from - to == 9) return static_cast<Square>(from + 1);
    return 0;
}

}  // namespace

void MakeGameMove(Square from, Square to, int16_t ply, GameMoveUndo& undo) {
    Board& board = Pos.GameBoard;
    int piece = board[from];
    undo.From = from;
    undo.To = to;
    undo.Moved = static_cast<int8_t>(piece);
    undo.Captured = board[to];
    undo.OldEnPassant = Pos.EnPassantTarget[ply + 1];
    undo.OldWhiteKing = Pos.WhiteKingSquare;
    undo.OldBlackKing = Pos.BlackKingSquare;
    SaveFlags(undo.OldFlags);

    board[from] = Empty;
    Pos.EnPassantTarget[ply + 1] = 0;
    SetCastlingFlags(piece, from, to);

    undo.RookFrom = undo.RookTo = 0;
    if (CastlingRook(piece, from, to, undo.RookFrom, undo.RookTo)) {
        board[undo.RookTo] = board[undo.RookFrom];
        board[undo.RookFrom] = Empty;
    }

    if (piece == Pawn && to > 90) piece = Queen;
    if (piece == -Pawn && to < 30) piece = -Queen;

    if (piece == Pawn && to - from == 20) Pos.EnPassantTarget[ply + 1] = static_cast<int16_t>(to - 10);
    if (piece == -Pawn && from - to == 20) Pos.EnPassantTarget[ply + 1] = static_cast<int16_t>(to + 10);

    undo.EnPassantVictim = EnPassantVictim(piece, from, to, undo.Captured);
    if (undo.EnPassantVictim != 0) board[undo.EnPassantVictim] = Empty;

    board[to] = static_cast<int8_t>(piece);
    if (piece == King) Pos.WhiteKingSquare = to;
    if (piece == -King) Pos.BlackKingSquare = to;
}

void UnmakeGameMove(const GameMoveUndo& undo, int16_t ply) {
    Board& board = Pos.GameBoard;
    board[undo.From] = undo.Moved;
    board[undo.To] = undo.Captured;
    if (undo.RookFrom != 0) {
        board[undo.RookFrom] = board[undo.RookTo];
        board[undo.RookTo] = Empty;
    }
    if (undo.EnPassantVictim != 0) board[undo.EnPassantVictim] = static_cast<int8_t>(-undo.Moved);
    Pos.EnPassantTarget[ply + 1] = undo.OldEnPassant;
    Pos.WhiteKingSquare = undo.OldWhiteKing;
    Pos.BlackKingSquare = undo.OldBlackKing;
    RestoreFlags(undo.OldFlags);
}

namespace {

constexpr bool IsCorner(int sq) { return sq == 22 || sq == 29 || sq == 92 || sq == 99; }

// Whether a move is a plain change of two squares as a game move: not the king's, neither
// leaving nor entering a corner (where it would take a castling right away), and for a pawn
// neither a promotion nor en passant (a diagonal step onto an empty square).  The next ply
// then only needs its en-passant target: the square passed by a double step, else none.
bool ChangesOnlyItsSquares(const int8_t* board, int piece, int from, int to) {
    if (piece == King || piece == -King || IsCorner(from) || IsCorner(to)) return false;
    if (piece != Pawn && piece != -Pawn) return true;
    if (to > 90 || to < 30) return false;
    return (to - from) % 10 == 0 || board[to] != Empty;
}

int16_t TargetAfter(int piece, int from, int to) {
    const bool doubleStep = (piece == Pawn || piece == -Pawn) && (to - from == 20 || from - to == 20);
    return static_cast<int16_t>(doubleStep ? (from + to) / 2 : 0);
}

// The count of the side to move's replies to each move of the list at `ply`, every move made
// and taken back; the cheap moves without the bookkeeping of MakeGameMove.
uint64_t CountReplies(bool white, int16_t ply) {
    const PlyMoveList& list = Pos.MoveList[ply];
    const auto next = static_cast<int16_t>(ply + 1);
    int8_t* board = Pos.GameBoard.data();
    const int16_t oldTarget = Pos.EnPassantTarget[next];
    uint64_t total = 0;
    for (int i = 1; i <= list.Count; ++i) {
        const int from = list.Moves[i].From, to = list.Moves[i].To;
        const int8_t piece = board[from];
        if (ChangesOnlyItsSquares(board, piece, from, to)) {
            const int8_t captured = board[to];
            board[to] = piece;
            board[from] = Empty;
            Pos.EnPassantTarget[next] = TargetAfter(piece, from, to);
            total += static_cast<uint64_t>(std::max<int>(CountMoves(!white, next), 0));
            board[from] = piece;
            board[to] = captured;
            continue;
        }
        GameMoveUndo undo;
        MakeGameMove(static_cast<Square>(from), static_cast<Square>(to), ply, undo);
        total += static_cast<uint64_t>(std::max<int>(CountMoves(!white, next), 0));
        UnmakeGameMove(undo, ply);
    }
    Pos.EnPassantTarget[next] = oldTarget;
    return total;
}

// The recursion, with the way the last ply is found fixed at compile time; depth is 2 or more.
template <bool ListLeaves>
uint64_t CountBelow(bool white, int depth, int16_t ply, const std::atomic<bool>* stop) {
    GenerateMoves(white, ply);
    const PlyMoveList& list = Pos.MoveList[ply];
    const int count = list.Count;
    if (count <= 0) return 0;
    if (depth == 2 && !ListLeaves) return CountReplies(white, ply);
    const auto next = static_cast<int16_t>(ply + 1);
    uint64_t total = 0;
    GameMoveUndo undo;
    for (int i = 1; i <= count; ++i) {
        MakeGameMove(list.Moves[i].From, list.Moves[i].To, ply, undo);
        if (depth > 2) {
            total += CountBelow<ListLeaves>(!white, depth - 1, next, stop);
        } else if (ListLeaves) {
            GenerateMoves(!white, next);
            total += static_cast<uint64_t>(std::max<int>(Pos.MoveList[next].Count, 0));
        } else {
            total += static_cast<uint64_t>(std::max<int>(CountMoves(!white, next), 0));
        }
        UnmakeGameMove(undo, ply);
        if (depth > 2 && stop != nullptr && stop->load(std::memory_order_relaxed)) break;
    }
    return total;
}

}  // namespace

uint64_t Perft(bool white, int depth, int16_t ply, const PerftOptions& options) {
    if (depth <= 0) return 1;
    if (ply < 1 || ply + depth - 1 >= PlyEntries) return 0;   // deeper than the per-ply tables
    if (depth == 1) {
        // Every listed move is legal, so the count is the answer.
        GenerateMoves(white, ply);
        return static_cast<uint64_t>(std::max<int>(Pos.MoveList[ply].Count, 0));
    }
    return options.ListLeaves ? CountBelow<true>(white, depth, ply, options.Stop)
                              : CountBelow<false>(white, depth, ply, options.Stop);
}

}  // namespace zamu
