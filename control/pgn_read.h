// Reading PGN as the usual readers take it: games written by this program or by any other.
// Over a string, so that every build (the page too) reads files the same way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rules/position.h"

namespace zamu {

struct PgnTag {
    std::string Name, Value;
};

// One game of a PGN text: its tags in the order written, the moves of its main line (move
// numbers, comments, NAGs, annotation marks and variations left out), and where it stands.
struct ReadPgnGame {
    std::vector<PgnTag> Tags;
    std::vector<std::string> Moves;
    std::string Termination;     // "1-0", "0-1", "1/2-1/2", "*"; empty when the game has none
    size_t Begin = 0;            // its first byte (its first tag, or its first move)
    size_t End = 0;              // the first byte of the next game, or the end of the text
};

// Every game of the text, in order.  Anything that is not PGN is skipped; nothing fails.
std::vector<ReadPgnGame> ReadPgnGames(const std::string& text);

// A tag's value, or "" when the game has no such tag.
std::string TagValue(const ReadPgnGame& game, const std::string& name);

// The result of the game: its termination marker, or its Result tag when it has none, or "*".
std::string GameResult(const ReadPgnGame& game);

// The legal move that a SAN token names in the position on GameBoard, `legal` being the legal
// moves of the side to move.  Takes what the usual readers take: check and annotation marks,
// 0-0 for O-O, more of the start square than needed, "e8Q" for "e8=Q", "exd6 e.p.", long
// notation such as "Ng1-f3".  Returns "" with the squares set, or why there is no such move.
std::string FindSanMove(const std::string& san, const PlyMoveList& legal, Square& from, Square& to);

}  // namespace zamu
