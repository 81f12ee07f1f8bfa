// Placeholder definitions until the program spine and the two turn procedures are written.
// Delete as implemented.
#include <cstdlib>

#include "control/computer.h"
#include "control/human.h"
#include "control/program.h"

namespace zamu {
int RunProgram() { return 0; }
void StartUp() {}
void TitleScreen() {}
void GameLoop() {}
void PlayOneGame() {}
void ClosingReport() {}
void NewGame() {}
void OpenGraphics() {}
void GraphicsError(const std::string&) { std::exit(1); }
void DrawStatusStrip() {}
void RedrawLevelLine() {}
void EndOfGameTest() {}
void Beep(int) {}
void HumanMove() {}
void HelpScreen() {}
std::string CommandWord(const std::string& e) { return e; }
bool RunCommand(const std::string&) { return false; }
void ComputerMove() {}
}  // namespace zamu
