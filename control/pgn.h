// Standard notation for the games: moves in SAN, whole games in PGN (positions in FEN are
// rules/fen.h's).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rules/position.h"

namespace zamu {

// The SAN of a legal move in the position on GameBoard, before it is made, without the check
// mark: "Nf3", "Rad1", "N1f3", "Qh4e1", "exd6", "bxa8=Q", "O-O".  `legal` is the mover's legal
// move list, which decides how much of the start square is named.
std::string SanWithoutCheck(Square from, Square to, const PlyMoveList& legal);

// "+" after a check, "#" after a mate, else nothing.
std::string CheckMark(bool check, bool mate);

// One game in PGN.
struct PgnGame {
    std::string Event = "ZAMU game";
    int Round = 1;
    std::string RoundText;           // in place of Round when not empty (a game read from a file)
    std::string Site, Date, White, Black;
    std::vector<std::pair<std::string, std::string>> MoreTags;   // after the seven, as read
    std::string Result = "*";        // "1-0", "0-1", "1/2-1/2" or "*"
    std::string SetUpFen;            // empty for a game from the initial position
    bool BlackBegins = false;
    int FirstMoveNumber = 1;
    std::vector<std::string> Moves;  // SAN with check marks, one per ply
};

// The tags in the seven-tag order (then SetUp and FEN), a blank line, the moves wrapped
// below 80 columns, the result, and a blank line after the game.  Lines end with LF.
std::string PgnText(const PgnGame& game);

}  // namespace zamu
