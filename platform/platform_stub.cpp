// Placeholder definitions until the platform layer is written. Delete as implemented.
#include "platform/platform.h"

namespace zamu {
// Keeps drawing settings in Surface without drawing a pixel, and passes console text, key input,
// tones and the time of day to one installed backend. SetBackend has to run before those forwarded
// calls, because they all reach the backend through Platform(). The remaining functions do nothing
// or return a fixed value.
SurfaceState Surface;
Options ProgramOptions;
static std::unique_ptr<Backend> StubBackend;
int RegisterDisplayDriver() { return 0; }
void InitGraph() {}
int GraphResult() { return 0; }
std::string GraphErrorMsg(int) { return ""; }
void CloseGraph() {}
void ClearDevice() {}
// The cast keeps the low 8 bits, so 257 is stored as 1.
void SetColor(int c) { Surface.Color = static_cast<uint8_t>(c); }
void SetLineStyleSolid() {}
void SetTextStyle(int s) { Surface.TextSize = s; }
// Sets the position outright; LineRel does not advance it.
void MoveTo(int x, int y) { Surface.CurrentX = x; Surface.CurrentY = y; }
void LineRel(int, int) {}
void Line(int, int, int, int) {}
void Circle(int, int, int) {}
void SetFillStyle(int c) { Surface.FillColor = static_cast<uint8_t>(c); }
void FloodFill(int, int, int) {}
void OutTextXY(int, int, const std::string&) {}
void PutPixel(int, int, int) {}
int GetPixel(int, int) { return 0; }
// The array is static so the pointer stays valid after the return; all characters share the same
// eight blank rows.
const uint8_t* FontGlyph(unsigned char) { static const uint8_t e[8] = {}; return e; }
bool WriteScreenPng(const std::string&) { return false; }
// Takes ownership and destroys the backend held before, so references obtained from Platform()
// must not be kept across this call.
void SetBackend(std::unique_ptr<Backend> b) { StubBackend = std::move(b); }
// Requires a non-null backend; HasBackend() tests for that without dereferencing.
Backend& Platform() { return *StubBackend; }
bool HasBackend() { return StubBackend != nullptr; }
int ParseOptions(int, char**) { return -1; }
std::string UsageText() { return ""; }
std::unique_ptr<Backend> MakeWindowBackend(const Options&) { return nullptr; }
std::unique_ptr<Backend> MakeHeadlessBackend(const Options&) { return nullptr; }
std::unique_ptr<Backend> MakeEngineBackend() { return nullptr; }
void EndIfKeysExhausted() { Platform().EndIfKeysExhausted(); }
void InstallQuitSignals() {}
bool QuitPending() { return false; }
void RequestQuit() {}
void ConsoleClear() {}
void ConsoleColor(int) {}
void ConsoleWrite(const std::string& t) { Platform().ConsoleWrite(t); }
// Joins the line end to the text first, so the backend receives both in one call.
void ConsoleWriteLine(const std::string& t) { Platform().ConsoleWrite(t + "\n"); }
std::string ConsoleReadLine() { return Platform().ConsoleReadLine(); }
void ConsoleReadKey() { Platform().ConsoleReadKey(); }
bool KeyPressed() { return Platform().KeyPressed(); }
void WaitForKey() { Platform().WaitForKey(); }
int ReadKey() { return Platform().ReadKey(); }
void Sound(int hz) { Platform().Sound(hz); }
void NoSound() { Platform().NoSound(); }
TimeOfDay GetTime() { return Platform().Now(); }
void WaitHundredths(int) {}
void SeedRandom(uint32_t) {}
uint32_t ClockSeed() { return 1; }
// The result is 0 for any argument, so seeding makes no difference.
int Random(int) { return 0; }
void TextFileCreate(TextFile&, const std::string&) {}
void TextFileWrite(TextFile&, const std::string&) {}
void TextFileEndLine(TextFile&) {}
void TextFileClose(TextFile&) {}
void PrinterOpen(const std::string&) {}
void PrinterWriteLine(const std::string&) {}
void PrinterClose() {}
void ResetPlatformState() {}
}  // namespace zamu
