// The position of the game and the engine's per-ply tables: one instance for each thread.
//
// A board is a 10-column by 12-row mailbox.  Cell 10*R + C + 1 is row R (0..11), column C
// (0..9); the playing square of file f and rank r (1..8, file 1 = a) is 10*r + f + 11, so
// a1 = 22, e1 = 26, h1 = 29, a8 = 92, e8 = 96, h8 = 99.  Every other cell holds OffBoard, which
// stops every ray and fails every target test.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zamu {

using Square = int16_t;
using PieceCode = int8_t;

// Cell codes: the absolute value is the kind, the sign the colour (white positive).
constexpr PieceCode Empty = 0;
constexpr PieceCode King = 1;
constexpr PieceCode Queen = 2;
constexpr PieceCode Rook = 3;
constexpr PieceCode Bishop = 4;
constexpr PieceCode Knight = 5;
constexpr PieceCode Pawn = 6;
constexpr PieceCode OffBoard = 100;

constexpr int BoardCells = 120;    // cells 1..120; cell 0 is never used and holds OffBoard
constexpr int MaxPly = 60;         // the plies a line of play may have
// The search generates one ply below its deepest iteration (ply 61), so every per-ply
// table holds entries 1..MaxPly + 1.
constexpr int PlyEntries = MaxPly + 2;
constexpr int MaxMoves = 250;
constexpr int HistorySize = 20;

// Result codes left in a ply's count when the side has no legal move.
constexpr int16_t Stalemate = -1;
constexpr int16_t Checkmate = -2;

using Board = std::array<int8_t, BoardCells + 1>;

struct Move {
    uint8_t From = 0;
    uint8_t To = 0;
    uint8_t Score = 0;   // ordering class: 1 check, else captured kind 2..6, else 0
};

struct PlyMoveList {
    int16_t Count = 0;            // 1..250 moves, or Stalemate / Checkmate
    Move Moves[MaxMoves + 1];     // entries 1..Count
};

struct PositionTables {
    Board GameBoard{};            // the game's position and the engine's only working board
    Board ShownBoard{};           // the position as last drawn
    Board PositionHistory[HistorySize + 1]{};   // entries 1..20, 1 the most recent
    Square WhiteKingSquare = 26;
    Square BlackKingSquare = 96;
    bool WhiteKingMoved = false;
    bool WhiteRookA1Moved = false;
    bool WhiteRookH1Moved = false;
    bool BlackKingMoved = false;
    bool BlackRookA8Moved = false;
    bool BlackRookH8Moved = false;
    bool SideToMove = true;       // true = White
    int16_t EnPassantTarget[PlyEntries] = {};
    PlyMoveList MoveList[PlyEntries]{};
};

// One for each thread of the search: a helper thread works on its own copy (search/).
extern constinit thread_local PositionTables Pos;

// Square conversions.
constexpr Square SquareOf(int file, int rank) { return static_cast<Square>(10 * rank + file + 11); }
constexpr int FileOf(Square sq) { return (sq - 1) % 10; }
constexpr int RankOf(Square sq) { return (sq - 11) / 10; }
constexpr bool IsPlayingSquare(int sq) {
    return sq >= 22 && sq <= 99 && FileOf(static_cast<Square>(sq)) >= 1 && FileOf(static_cast<Square>(sq)) <= 8;
}
std::string SquareName(Square sq);                 // "e2" for 36

// The letter of a piece's kind in every text of the program (the move list, the PGN file,
// FEN), whatever its colour: 'K' .. 'P'; ' ' for a cell that holds no piece.
constexpr char KindLetter(int piece) {
    constexpr char Letters[] = " KQRBNP";   // indexed by the kind
    const int kind = piece < 0 ? -piece : piece;
    return kind <= Pawn ? Letters[kind] : ' ';
}
std::string MoveName(Square from, Square to);      // "e2e4"

// Whole-board copy, history push and invalidation, placement comparison.
void CopyBoard(Board& to, const Board& from);
void PushHistory();          // history shifts down, entry 1 := ShownBoard, ShownBoard := GameBoard
void InvalidateHistory();    // cell 35 (d2) := -9 in all 20 entries
bool SamePlacement(const Board& a, const Board& b);   // cells 22..99

// The initial position: cells, king squares, EnPassantTarget[1], side to move, castling
// flags and the history invalidation.
void SetInitialPosition();

// Every table back to its start-up contents: all boards bordered with OffBoard (the history
// and ShownBoard with empty playing squares), the initial position on GameBoard, empty lists.
void ResetPositionState();

}  // namespace zamu
