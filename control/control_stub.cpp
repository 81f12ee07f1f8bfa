// Placeholder definitions until the game control is written. Delete as implemented.
#include "control/apply.h"
#include "control/computer.h"
#include "control/human.h"
#include "control/program.h"
#include "control/record.h"
#include "control/setup.h"

#include <cstdlib>

namespace zamu {
// Returns 0 at once without calling StartUp or GameLoop, so no other function here runs through
// it.
int RunProgram() { return 0; }
void StartUp() {}
void TitleScreen() {}
void GameLoop() {}
void PlayOneGame() {}
void ClosingReport() {}
void NewGame() {}
void OpenGraphics() {}
// Ends the process with status 1 and drops the message; unlike the other functions here, it never
// returns to its caller.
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
void OpenRecord(const std::string&) {}
void WriteRecordMove(const std::string&, bool, int) {}
void CloseRecord() {}
void SetupPosition() {}
// Both squares are ignored: the board, castling flags and move text stay as they were, and
// WriteRecordMove is not called.
void ApplyGameMove(Square, Square, bool) {}
std::string MoveLine(int, Square, Square, bool, bool, int) { return ""; }
std::string PrinterLine(int, Square, Square, bool) { return ""; }
}  // namespace zamu
