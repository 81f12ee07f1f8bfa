// The settings the engine reads: the time per move, a mate problem's depth, the book and the
// random switches.  The game (and the engine adapter) set them; the search, the book and the
// display only read them, so they stand below all of those, in one instance.
#pragma once

#include <cstdint>

namespace zamu {

constexpr double MaxLevel = 72000.0;   // the largest Level, twenty hours: in effect no limit

struct EngineSettings {
    double Level = 60.0;          // seconds per move, always a whole number 0..72000 in the game
    int16_t MateDepth = 0;        // a mate problem's depth in moves, 0 = a normal game
    bool ExtendedTime = false;    // a mate was found in this game: the soft time limit is off
    bool BookOn = true;
    bool InBook = true;           // the game has not yet left the book's lines
    bool RandomChess = false;
    bool Varying = false;
};

extern EngineSettings Engine;

void ResetEngineSettings();

}  // namespace zamu
