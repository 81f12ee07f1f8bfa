// FEN text to the position model and back, for the engine's "position fen", the game's --fen
// and the PGN file's set-up tags.
#pragma once

#include <string>
#include <vector>

#include "rules/position.h"

namespace zamu {

// FEN: parsed into a scratch record first, so that a bad one leaves the game's position alone.

struct FenPosition {
    Board Cells{};                 // OffBoard outside the playing squares
    bool WhiteToMove = true;
    bool WhiteKingSide = false, WhiteQueenSide = false;   // castling rights as the FEN gives them
    bool BlackKingSide = false, BlackQueenSide = false;
    Square EnPassant = 0;          // the square a capture en passant lands on, 0 = none
    int HalfMoveClock = 0;
    int FullMoveNumber = 1;
};

constexpr const char* StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The full-move number is held at MaxMoveNumber, since MoveNumber has 16 bits.
constexpr int MaxMoveNumber = 32000;

// Parses the six FEN fields (the two counters may be missing).  Returns an empty string on
// success, otherwise what was wrong.
std::string ParseFen(const std::vector<std::string>& fields, FenPosition& fen);
// Puts a parsed FEN on GameBoard with king squares, side, castling flags and en passant
// square; invalidates the history.  The game's move number and move text are the caller's.
void InstallFen(const FenPosition& fen);
bool IsStartPosition(const FenPosition& fen);

// The position on GameBoard as a FEN: castling from the flags and the pieces on their home
// squares, en passant from EnPassantTarget[1], the half-move clock as given (the game keeps none).
std::string CurrentFen(bool whiteToMove, int fullMoveNumber, int halfMoveClock = 0);

// Splits a FEN (or any line) into its fields at runs of blanks.
std::vector<std::string> SplitFenFields(const std::string& text);

}  // namespace zamu
