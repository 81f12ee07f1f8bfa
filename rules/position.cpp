// The one instance of the position tables and the operations every part of the program shares.
#include "rules/position.h"

namespace zamu {

constinit thread_local PositionTables Pos;

namespace {

// A board with every cell OffBoard and every playing square empty.
void SetEmptyBoard(Board& board) {
    board.fill(OffBoard);
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) board[SquareOf(file, rank)] = Empty;
    }
}

}  // namespace

std::string SquareName(Square sq) {
    std::string name(2, ' ');
    name[0] = static_cast<char>('a' + FileOf(sq) - 1);
    name[1] = static_cast<char>('0' + RankOf(sq));
    return name;
}

std::string MoveName(Square from, Square to) { return SquareName(from) + SquareName(to); }

void CopyBoard(Board& to, const Board& from) { to = from; }

void PushHistory() {
    for (int k = HistorySize; k >= 2; --k) CopyBoard(Pos.PositionHistory[k], Pos.PositionHistory[k - 1]);
    CopyBoard(Pos.PositionHistory[1], Pos.ShownBoard);   // still the position before the move
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
}

void InvalidateHistory() {
    // No real position has a -9 on d2, so no old entry can match a position of the new game.
    for (int k = 1; k <= HistorySize; ++k) Pos.PositionHistory[k][35] = -9;
}

bool SamePlacement(const Board& a, const Board& b) {
    for (int sq = 22; sq <= 99; ++sq) {
        if (a[sq] != b[sq]) return false;
    }
    return true;
}

void SetInitialPosition() {
    Board& board = Pos.GameBoard;
    board.fill(OffBoard);
    for (int sq = 42; sq <= 79; ++sq) {
        if (IsPlayingSquare(sq)) board[sq] = Empty;
    }
    static constexpr PieceCode backRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
    for (int file = 1; file <= 8; ++file) {
        board[SquareOf(file, 1)] = backRank[file - 1];
        board[SquareOf(file, 2)] = Pawn;
        board[SquareOf(file, 7)] = -Pawn;
        board[SquareOf(file, 8)] = static_cast<PieceCode>(-backRank[file - 1]);
    }
    Pos.WhiteKingSquare = 26;
    Pos.BlackKingSquare = 96;
    Pos.EnPassantTarget[1] = 0;
    Pos.SideToMove = true;
    Pos.WhiteKingMoved = Pos.WhiteRookA1Moved = Pos.WhiteRookH1Moved = false;
    Pos.BlackKingMoved = Pos.BlackRookA8Moved = Pos.BlackRookH8Moved = false;
    InvalidateHistory();
}

void ResetPositionState() {
    // Every board keeps its OffBoard border even before the first game, so that nothing that
    // scans one can run past the table; the game board holds the initial position.
    Pos = PositionTables{};
    SetEmptyBoard(Pos.ShownBoard);
    for (int k = 0; k <= HistorySize; ++k) SetEmptyBoard(Pos.PositionHistory[k]);
    SetInitialPosition();
}

}  // namespace zamu
