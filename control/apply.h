// Every move played in the game goes through ApplyGameMove.
#pragma once

#include <string>

#include "rules/position.h"

namespace zamu {

void ApplyGameMove(Square from, Square to, bool whiteColumn);

// The text of one listed move, e.g. "  1.   e2-e4" or "    Ng8-f6".
std::string MoveLine(int pieceCode, Square from, Square to, bool capture, bool whiteColumn,
                     int moveNumber);
// The printer line, e.g. " e2-e4" or "Ng1-f3".
std::string PrinterLine(int pieceCode, Square from, Square to, bool capture);

}  // namespace zamu
