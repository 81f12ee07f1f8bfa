// Making and taking back one move of a search line in place on GameBoard, and the terms that
// the recursive search and the root search share.  Private to search/.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "rules/position.h"
#include "search/search.h"

namespace zamu::line {

constexpr int8_t WhiteKing = 1, WhiteQueen = 2, WhiteRook = 3, WhiteBishop = 4, WhiteKnight = 5,
                 WhitePawn = 6;
constexpr int8_t BlackKing = -1, BlackQueen = -2, BlackRook = -3, BlackBishop = -4,
                 BlackKnight = -5, BlackPawn = -6;

// Values by piece kind (index = absolute piece code; kings are never captured).
constexpr int16_t RootCaptureValue[7] = {0, 0, 900, 500, 300, 300, 100};
// A capture later in a line is worth slightly less than the same capture at the root.
constexpr int16_t LineCaptureValue[7] = {0, 0, 898, 498, 298, 298, 98};
// A piece left where the opponent can take it at the last ply; nothing for a king.
constexpr int16_t LineHangingValue[7] = {0, 0, 895, 495, 295, 295, 95};

constexpr int Kind(int piece) { return piece < 0 ? -piece : piece; }

// One move being tried, with what its take-back needs.
struct LineMove {
    Square From = 0;
    Square To = 0;
    int8_t Piece = 0;        // the code that stood on From (a promoting pawn stays a pawn here)
    int8_t Captured = 0;     // the code that stood on To
    Square RookFrom = 0;     // castling: the rook's corner, 0 for any other move
    Square RookTo = 0;
    Square PassedPawn = 0;   // en passant: the square of the pawn taken, 0 otherwise
};

inline LineMove StartMove(const Move& entry) {
    LineMove m;
    m.From = entry.From;
    m.To = entry.To;
    m.Piece = Pos.GameBoard[m.From];
    m.Captured = Pos.GameBoard[m.To];
    return m;
}

// A king move of two files is castling; the rook squares are fixed.
inline void MoveCastlingRook(LineMove& m) {
    if (m.Piece != WhiteKing && m.Piece != BlackKing) return;
    const bool white = m.Piece == WhiteKing;
    if (m.To - m.From == 2) {
        m.RookFrom = white ? 29 : 99;
        m.RookTo = white ? 27 : 97;
    } else if (m.From - m.To == 2) {
        m.RookFrom = white ? 22 : 92;
        m.RookTo = white ? 25 : 95;
    } else {
        return;
    }
    Pos.GameBoard[m.RookTo] = white ? WhiteRook : BlackRook;
    Pos.GameBoard[m.RookFrom] = Empty;
}

inline void SetEnPassantTarget(const LineMove& m, int nextPly) {
    if (m.Piece == WhitePawn && m.To - m.From == 20) Pos.EnPassantTarget[nextPly] = m.To - 10;
    if (m.Piece == BlackPawn && m.From - m.To == 20) Pos.EnPassantTarget[nextPly] = m.To + 10;
}

// A diagonal pawn step onto an empty square takes the pawn beside the square it left.
inline void TakeEnPassant(LineMove& m) {
    if (m.Captured != Empty) return;
    if (m.Piece == WhitePawn) {
        if (m.To - m.From == 11) m.PassedPawn = m.From + 1;
        else if (m.To - m.From == 9) m.PassedPawn = m.From - 1;
    } else if (m.Piece == BlackPawn) {
        if (m.From - m.To == 11) m.PassedPawn = m.From - 1;
        else if (m.From - m.To == 9) m.PassedPawn = m.From + 1;
    }
    if (m.PassedPawn == 0) return;
    Pos.GameBoard[m.PassedPawn] = Empty;
    Srch.RunningEval += m.Piece > 0 ? 100 : -100;
}

inline bool Promotes(const LineMove& m) {
    return (m.Piece == WhitePawn && m.To > 90) || (m.Piece == BlackPawn && m.To < 30);
}

// Promotion is always to a queen.
inline void PlacePiece(const LineMove& m) {
    int8_t placed = m.Piece;
    if (m.Piece == WhitePawn && m.To > 90) placed = WhiteQueen;
    else if (m.Piece == BlackPawn && m.To < 30) placed = BlackQueen;
    Pos.GameBoard[m.To] = placed;
    if (m.Piece == WhiteKing) Pos.WhiteKingSquare = m.To;
    if (m.Piece == BlackKing) Pos.BlackKingSquare = m.To;
}

// Everything after GameBoard[From] has been emptied: castling rook, en-passant target of the
// next ply, the pawn taken en passant (100 points in both modes), the arriving piece, the
// king square.
[[gnu::always_inline]] inline void PlaceMove(LineMove& m, int nextPly) {
    MoveCastlingRook(m);
    SetEnPassantTarget(m, nextPly);
    TakeEnPassant(m);
    PlacePiece(m);
}

// Restores the board and the king square; the caller restores RunningEval.
inline void TakeBack(const LineMove& m, int nextPly) {
    Board& board = Pos.GameBoard;
    board[m.From] = m.Piece;
    board[m.To] = m.Captured;
    Pos.EnPassantTarget[nextPly] = 0;
    if (m.RookFrom != 0) {
        board[m.RookTo] = Empty;
        board[m.RookFrom] = m.Piece > 0 ? WhiteRook : BlackRook;
    }
    if (m.PassedPawn != 0) board[m.PassedPawn] = m.Piece > 0 ? BlackPawn : WhitePawn;
    if (m.Piece == WhiteKing) Pos.WhiteKingSquare = m.From;
    if (m.Piece == BlackKing) Pos.BlackKingSquare = m.From;
}

// Doubled pawns after a pawn capture: a pawn arriving within two squares of a pawn of its
// own on the new file costs 30 for each, and each pawn of its own within two squares on the
// file it left is no longer doubled (+30 each).  White's scale.
inline int DoubledPawnTerm(const LineMove& m) {
    const Board& board = Pos.GameBoard;
    const int from = m.From, to = m.To;
    auto pawnsAround = [&](int square, int8_t pawn) {
        return (board[square + 10] == pawn) + (board[square + 20] == pawn) +
               (board[square - 10] == pawn) + (board[square - 20] == pawn);
    };
    if (m.Piece == WhitePawn && (to == from + 9 || to == from + 11))
        return -30 * pawnsAround(to, WhitePawn) + 30 * pawnsAround(from, WhitePawn);
    if (m.Piece == BlackPawn && (to == from - 9 || to == from - 11))
        return 30 * pawnsAround(to, BlackPawn) - 30 * pawnsAround(from, BlackPawn);
    return 0;
}

// True when one of the replies generated for `replyPly` lands on `square`.
inline bool ReplyLandsOn(int replyPly, Square square) {
    const PlyMoveList& replies = Pos.MoveList[replyPly];
    for (int i = 1; i <= replies.Count; ++i)
        if (replies.Moves[i].To == square) return true;
    return false;
}

// A piece the opponent can take on its arrival square, on White's scale.
inline int HangingTerm(const LineMove& m, int replyPly, const int16_t (&values)[7]) {
    if (!ReplyLandsOn(replyPly, m.To)) return 0;
    const int value = values[Kind(m.Piece)];
    return m.Piece > 0 ? -value : value;
}

// A captured black piece is good for White, a captured white piece bad.
inline int CaptureTerm(const LineMove& m, const int16_t (&values)[7]) {
    if (m.Captured == Empty) return 0;
    const int value = values[Kind(m.Captured)];
    return m.Captured < 0 ? value : -value;
}

// The distance of a lone king from d4: 0 there, 30 on a1, 40 on h8.
inline int LoneKingDistance(Square king) {
    return 5 * std::abs(king % 10 - 5) + 5 * std::abs(king / 10 - 5);
}

// Checkmate given at ply p is worth 30001 - p to the side that gives it; stalemate is 0.
inline void ScoreGameEnd(bool white, int ply, int16_t replies) {
    if (replies == Checkmate) Srch.RunningEval = white ? 30001 - ply : ply - 30001;
    else if (replies == Stalemate) Srch.RunningEval = 0;
}

}  // namespace zamu::line
