// Every move played in the game goes through ApplyGameMove.
#pragma once

#include <string>

#include "rules/position.h"

namespace zamu {

void ApplyGameMove(Square from, Square to, bool whiteColumn);

// The move's effect on the position alone (board, castling flags, en passant, history, king
// squares, move text): nothing is drawn, listed or written.  Take-back replays the game so.
void ReplayGameMove(Square from, Square to);

// The move list on the screen: the area cleared, and one listed move drawn in its row (the
// list restarts at the top with White's moves 1, 13, 25, ...).
constexpr int ListRows = 12;
constexpr bool ListRestartsWith(int moveNumber, bool whiteColumn) {
    return whiteColumn && moveNumber % ListRows == 1;
}
void ClearMoveList();
void ListMove(const std::string& line, bool whiteColumn, int moveNumber);

// The text of one listed move, e.g. "  1.   e2-e4" or "    Ng8-f6".
std::string MoveLine(int pieceCode, Square from, Square to, bool capture, bool whiteColumn,
                     int moveNumber);
// The printer line, e.g. " e2-e4" or "Ng1-f3".
std::string PrinterLine(int pieceCode, Square from, Square to, bool capture);

}  // namespace zamu
