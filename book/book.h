// The opening book: three tables of lines in move-text form, a shuffle per game, a probe.
#pragma once

#include <cstdint>
#include <string>

#include "rules/position.h"

namespace zamu {

constexpr int MainBookLines = 321;
constexpr int WhiteBookLines = 23;
constexpr int BlackBookLines = 31;
constexpr int BookLineCapacity = 104;

// A fixed-size slot; the shuffle exchanges whole slots.
struct BookLine {
    char Text[BookLineCapacity + 1] = {};
    uint8_t Length = 0;
};

struct BookTables {
    BookLine MainBook[MainBookLines + 1];    // slots 1..321
    BookLine WhiteBook[WhiteBookLines + 1];  // slots 1..23
    BookLine BlackBook[BlackBookLines + 1];  // slots 1..31
    bool Loaded = false;
};

extern BookTables Books;

void LoadBook();
void ShuffleBook();
// The next move of the first line that continues the game's move text (four characters per
// ply, as played from the initial position), for the side to move.
bool ProbeBook(const std::string& moveText, Square& from, Square& to);

void ResetBookState();

}  // namespace zamu
