// Counting move sequences under the full rules of a played game.
#pragma once

#include <atomic>
#include <cstdint>

#include "rules/position.h"

namespace zamu {

// Everything a game move changes besides the two squares, so that it can be taken back.
struct GameMoveUndo {
    Square From = 0, To = 0;
    int8_t Moved = 0, Captured = 0;
    Square RookFrom = 0, RookTo = 0;       // castling
    Square EnPassantVictim = 0;            // square of a pawn taken en passant
    int16_t OldEnPassant = 0;
    Square OldWhiteKing = 0, OldBlackKing = 0;
    bool OldFlags[6] = {};
};

// Plays a move on GameBoard as a game move does (castling rook, en passant, promotion to a
// queen, castling flags, EnPassantTarget[ply + 1] from EnPassantTarget[ply]), and takes it back.
void MakeGameMove(Square from, Square to, int16_t ply, GameMoveUndo& undo);
void UnmakeGameMove(const GameMoveUndo& undo, int16_t ply);

// How a count is made.  The moves of the last ply are only counted unless ListLeaves asks
// for their lists, so that the count times GenerateMoves itself.  Stop, when given, is looked
// at after every count of the last two plies (a relaxed load, a few microseconds apart); once
// it reads true the count gives up and returns what it has (a part of the total, to be thrown
// away).
struct PerftOptions {
    bool ListLeaves = false;
    const std::atomic<bool>* Stop = nullptr;
};

// Number of legal move sequences of `depth` plies from the position on GameBoard with `white`
// to move and EnPassantTarget[ply] set.  Uses MoveList[ply .. ply + depth - 1]; a depth that
// does not fit in the per-ply tables (ply + depth - 1 above MaxPly + 1) counts 0.  The board,
// the flags and the targets are left as found, also by a count that was stopped.
uint64_t Perft(bool white, int depth, int16_t ply = 1, const PerftOptions& options = {});

}  // namespace zamu
