// The game's own state: the flow of the game loop, the switches of the command words, the
// move number and move text, the run statistics and the record file.  One instance.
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

    // Settings toggled by the command words (the engine's own are in EngineSettings).
    bool Autoplay = false;
    bool TwoPlayer = false;
    bool SoundOn = true;
    bool Auto232 = false;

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

// Closes the record file and resets the game's state.
void ResetGameState();

}  // namespace zamu
