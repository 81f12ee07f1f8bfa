// Positions for tests, in one place. A FEN goes through the program's own reader (ParseFen,
// InstallFen), so a test position is read exactly as the game and the engine read one. The
// few boards the reader refuses on purpose (no kings, two kings of a colour, pawns on the
// back ranks), which the differential and display tests build, have the unchecked builders
// at the end.
#pragma once

#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>

#include "rules/position.h"

namespace zamu::testing {

// Reads the FEN with the program's reader and installs it: board, king squares, side to move,
// castling flags (a right whose king or rook is not at home counts as moved), the en-passant
// target of ply 1 when a capture there is possible, the move number; the history is
// invalidated. Missing castling and en-passant fields count as "-". False, with the reason in
// `why` when given, if the reader refuses the FEN; the position is then left alone.
bool LoadFen(const std::string& fen, std::string* why = nullptr);

// A placement in FEN notation, the side to move left as it is: `castling` names the rights
// that remain ("KQkq", "K", "" ...), `enPassant` the target square of ply 1 (0 for none); the
// en-passant targets of the other plies are cleared. The game's move number and move text
// stay as they are. Throws std::invalid_argument with the reader's reason on a refused one.
void LoadPlacement(const std::string& placement, const std::string& castling = "",
                   Square enPassant = 0);

// The placement field of the position on GameBoard, for failure messages.
std::string PlacementText();

// "e2" -> 36.
Square Sq(const std::string& name);

// ---------------------------------------------------------------------------------------------
// Unchecked boards: what the FEN reader refuses, for the tests that need such boards.
// ---------------------------------------------------------------------------------------------

// Every playing square empty, the border OffBoard.
void ClearPlayingSquares(Board& board);

// A FEN whose board is taken as it stands: no king, two kings of a colour, pawns on the back
// ranks, boards that the program's own set-up allows but the reader refuses. The other fields
// go through the reader and the position is installed as LoadFen installs it (a colour's king
// square is that of its king on the highest square, and stays as it was for a colour with no
// king). False on a malformed FEN.
bool LoadUncheckedFen(const std::string& fen);

struct Placement {
    Square square;
    PieceCode piece;
};

// GameBoard and ShownBoard both hold exactly these pieces, as after a redraw; the king
// squares follow the kings placed.
void SetPosition(std::initializer_list<Placement> pieces);

// One step of a random game: a random legal move of `white` made as a game move, the en-passant
// target it leaves carried to ply 1 as the game loop does.  False (nothing made) when `white`
// has no move.
bool PlayRandomGameMove(bool white, std::mt19937& random);

}  // namespace zamu::testing
