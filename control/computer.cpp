// The computer's turn: the book's next move while the game follows a line, else a search.
#include "control/computer.h"

#include "book/book.h"
#include "control/apply.h"
#include "control/game_state.h"
#include "control/program.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"
#include "search/search.h"

namespace zamu {

namespace {

constexpr int MoveTone = 220;

// The book's lines start from the initial position. After "book" has re-armed the book in a
// set-up game, a line may continue the move text with a move that is not legal here; such a
// move is not played.
bool BookMove(Square& from, Square& to) {
    if (!Engine.BookOn || !Engine.InBook) return false;
    return ProbeBook(Game.MoveText, from, to) && IsListedMove(from, to);
}

void SearchedMove(Square& from, Square& to) {
    Move best;
    int16_t score = 0;
    Think(!Game.HumanSide, Game.MoveNumber, best, score);
    from = best.From;
    to = best.To;
    Engine.InBook = false;
}

}  // namespace

void ComputerMove() {
    // A set-up position handed to the computer may have no legal move: the game ends with
    // its result as it would after a move.
    if (Pos.MoveList[1].Count < 1) {
        EndOfGameTest();
        return;
    }
    Square from = 0, to = 0;
    if (!BookMove(from, to)) SearchedMove(from, to);
    Beep(MoveTone);
    ApplyGameMove(from, to, !Game.HumanSide);
}

}  // namespace zamu
