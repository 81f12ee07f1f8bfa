// The program's settings, flags and per-game values: one instance, shared by all.
//
// The search, the book and the display read these too, so they live below all of them; the
// game control above sets them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace zamu {

constexpr int MoveTextCapacity = 104;   // 26 plies of four characters

struct GameState {
    // Flow of the game loop.
    bool QuitRequested = false;
    bool GameOver = false;
    bool MoveDone = true;
    // Set by every return of HumanMove: whether the other player moves next in two-player
    // mode. A move hands the turn over; each command word says whether it does.
    bool TurnHandedOver = true;

    // Settings toggled by the command words.
    bool Autoplay = false;
    bool TwoPlayer = false;
    bool SoundOn = true;
    bool BookOn = true;
    bool InBook = true;
    bool RandomChess = false;
    bool Varying = false;
    bool Auto232 = false;
    bool ExtendedTime = false;
    int16_t MateDepth = 0;
    double Level = 60.0;          // seconds per move, always a whole number 0..72000

    // Per game and per turn.
    bool HumanSide = true;        // true = the human plays White
    int16_t MoveNumber = 0;
    bool ResultCounted = false;   // this game's mate or stalemate is in the run statistics
    int16_t CursorSquare = 26;
    std::string LevelText;
    std::string MoveText;         // four characters per ply, at most 104

    // Run statistics.
    int16_t GamesPlayed = 0;
    int16_t WhiteMates = 0;
    int16_t BlackMates = 0;
    int16_t Stalemates = 0;

    // The record file.
    std::string RecordFileName;
    bool RecordOpen = false;
    TextFile GameRecordFile;
};

extern GameState Game;

void ResetGameState();

}  // namespace zamu
