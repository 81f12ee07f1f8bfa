// --resume: the first game of the run continues the last unfinished game of the PGN file.
#pragma once

#include <string>

#include "control/gamelog.h"
#include "control/pgn_read.h"
#include "rules/fen.h"

namespace zamu {

// Reads the PGN file, finds its last unfinished game (result "*") and plays its moves on a
// scratch position to check every one.  Returns -1 to go on: the game is kept for the first
// game of the run, or, when the file holds no unfinished game, a line that says a new game
// starts is kept for ReportResumeNote.  Returns 2 after the line that tells which move cannot be played;
// the file is not written to.
int PrepareResume(const std::string& pgnName);
// The same over the file's text (the page reads its files itself).
int PrepareResumeFromText(const std::string& pgnName, const std::string& text);

// Sets up the game's start position on the board and plays its moves there, keeping their
// squares in `resumed`; "" or why the start or a move cannot be played ("move 12... Nf6: not a
// legal move").  The board is left as the moves leave it.
std::string PlayGameMoves(const ReadPgnGame& game, ResumedGame& resumed, FenPosition& start, bool& fromFen);

// The line that says no game is resumed (no unfinished game, no file to read), said once the
// backend is there, so that a window's text screen shows it too.
void ReportResumeNote();

// The first game, once its start position stands and its log has begun: the kept moves are
// played as game moves (position, castling and en-passant state, history, book text, move
// list, record file); the PGN file gets the game again only with its next change, in place of
// the game as the file had it.  The side to move is then the human's.
void ReplayResumedGame();

}  // namespace zamu
