// The game's own record of itself: its start position and every move played, kept so that
// moves can be taken back (the game is replayed from its start) and so that the PGN file
// can be written (the game is rewritten after every move).
#pragma once

#include <string>
#include <vector>

#include "control/pgn_read.h"
#include "platform/files.h"
#include "platform/shared_file.h"
#include "rules/fen.h"
#include "rules/position.h"

namespace zamu {

// What a move changes besides the position and the move list: the book state, the material
// count and the extended time the think driver keeps between moves, and the depth of a mate
// problem, which the computer's every move as the attacker brings one nearer.
struct GameValues {
    bool InBook = true;
    int16_t MaterialBalance = 0;
    bool ExtendedTime = false;
    int16_t MateDepth = 0;
};

struct LoggedMove {
    Square From = 0, To = 0;
    bool WhiteColumn = true;      // the column of the move list it was listed in
    bool WhiteMoved = true;       // the colour of the piece that moved
    bool ByComputer = false;
    int16_t MoveNumber = 0;       // MoveNumber during its turn
    std::string Line;             // as listed on the screen and in the record
    std::string San;              // with its check mark
    long RecordSizeBefore = -1;   // the record file's size before the move
    GameValues After;             // once the move was made
    int8_t Outcome = 0;           // after the move: 1 mate, -1 stalemate, 0 play goes on
};

// The position a game starts from: the position tables as they stood (board, king squares,
// castling flags, en-passant targets, history, side to move), and the game's values then.
struct StartPosition {
    PositionTables Tables;
    GameValues Values;
    int FirstMoveNumber = 1;
    // For the PGN file: the FEN (empty when it is the initial position) and the number of the
    // first move, both with a --fen's own counters.
    std::string Fen;
    int PgnFirstMoveNumber = 1;
    // A set-up that standard chess allows; any other game is kept out of the PGN file.
    bool LegalChess = true;
};

// The unfinished game of the PGN file that the first game continues (--resume): its moves,
// already checked, its tags as the file has them (Result, SetUp and FEN aside), who played
// each colour, and its bytes in the file, which the continued game replaces.
struct ResumedGame {
    bool Pending = false;
    std::vector<std::pair<Square, Square>> Moves;
    std::vector<PgnTag> Tags;
    bool WhiteByComputer = false, BlackByComputer = false;   // named "ZAMU 4"
    bool WhiteHuman = false, BlackHuman = false;              // named "Human"
    int64_t Begin = 0;
    std::string Bytes;
    std::string Note;              // why no game is resumed, until it is said
};

struct GameLogState {
    bool Active = false;           // the game loop keeps a log (the engine adapter does not)
    StartPosition Start;
    std::vector<LoggedMove> Moves;
    LoggedMove Pending;            // the move being applied
    int Round = 0;                 // the game's number in the run
    std::string Date;

    // The PGN file: the current game is our block of it, replaced after every move.
    std::string PgnName;
    SharedFile Pgn;
    bool PgnOpened = false;
    bool PgnHeld = false;          // a resumed game's moves are being played again
    std::vector<PgnTag> KeptTags;  // the current game's tags from the file (a resumed game)

    // A start position given on the command line (or by the resumed game), for the first game.
    bool GivenPending = false;
    bool GivenInUse = false;       // the current game starts from it (its counters go to the PGN)
    FenPosition Given;
    int GivenMateDepth = 0;

    ResumedGame Resume;
};

extern GameLogState Log;

void ResetGameLogState();

// Validates --fen and --mate; on a bad FEN writes the reason to standard error and returns 2,
// otherwise keeps the position for the first game and returns -1.
int AcceptGivenPosition(const std::string& fen, int mateDepth);

// Called by the game loop once the game's start position stands (after the set-up).
void BeginGameLog();

// Called by ApplyGameMove before anything changes and after everything is done.
void NoteMoveBefore(Square from, Square to, bool whiteColumn);
void NoteMoveAfter(const std::string& line);

// "back": the last computer move and the human move before it (in two-player mode one move)
// are taken back; at the start of the game nothing happens.  The turn stays with the human.
void TakeBack();
// Takes back the last `plies` moves (all of them at most) by replaying the rest from the
// start: position, flags, history, move number, move text, book state, screen, record, PGN.
void TakeBackPlies(int plies);

// The PGN text of the game so far.
std::string CurrentPgnText();

// The legal moves of one side here, generated aside and without the time poll: the game's
// list of ply 1 stays as it is.
PlyMoveList LegalMovesAside(bool white);

// The game as it stands, written to the PGN file (nothing while a resumed game is replayed,
// nothing for a position that is not legal chess); a failure is said once and ends the file.
void WritePgnGame();

// Every square of the board drawn again, and the move list as the kept moves leave it.
void RedrawBoard();
void RedrawMoveList();

}  // namespace zamu
