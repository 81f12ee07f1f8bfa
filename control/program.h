// The program's spine: start-up, title screen, game loop, closing report.
#pragma once

#include <string>

namespace zamu {

// The whole run after the options are parsed and a backend is installed; returns the exit code.
int RunProgram();

void StartUp();          // welcome text, record-file prompt, graphics, title, book, defaults
void TitleScreen();
void GameLoop();         // games until QuitRequested
void PlayOneGame();
void ClosingReport();    // graphics closed, the report, a key; the record file closed

void NewGame();
void OpenGraphics();
[[noreturn]] void GraphicsError(const std::string& prefix);

void DrawStatusStrip();
void RedrawLevelLine();  // erases the old level line, builds LevelText anew, draws it
void EndOfGameTest();    // after a move: mate or stalemate ends the game with its statistics

// A tone of 20 hundredths, only when SoundOn.
void Beep(int hertz);

}  // namespace zamu
