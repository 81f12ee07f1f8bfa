// What the files of platform/ share among themselves; nothing above platform/ includes this.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zamu {

// Scratch space of FloodFill: a stamp per pixel marks the pixels the current fill has reached,
// so no clearing is needed between fills; the stack holds at most one entry per pixel.
struct FloodFillWorkspace {
    uint16_t Stamp[ScreenHeight][ScreenWidth] = {};
    uint16_t CurrentStamp = 0;
    uint32_t Stack[ScreenHeight * ScreenWidth] = {};
};

// The platform's own state: one instance, next to Surface and ProgramOptions.
struct PlatformState {
    std::unique_ptr<Backend> InstalledBackend;

    // Graphics start-up.
    bool DisplayRegistered = false;
    int LastGraphResult = 0;
    std::string DisplayFailure;        // the backend's reason when the display could not be opened

    // Quit requests: set from a signal handler, so a plain flag of the signal-safe type.
    volatile std::sig_atomic_t QuitRequestPending = 0;
    bool QuitThrown = false;           // UserQuit has been thrown; nothing waits any more

    std::mt19937 RandomGenerator{5489u};

    int PrinterDescriptor = -1;        // -1: no printer, lines go nowhere

    ClickMeaning Clicks = ClickMeaning::Nothing;   // what a left click means at the next waits

    // The clock: the source (null: the real clocks) and its first reading, the start of the
    // time of day.
    std::unique_ptr<ClockSource> Clock;
    bool ClockAnchored = false;
    int64_t AnchorMicrosecondsOfDay = 0;
    int64_t AnchorSteadyMicroseconds = 0;
    // The window's display: set from Xlib's handler of a broken connection (any thread).
    std::atomic<bool> DisplayGone{false};
    bool AlsaErrorsSilenced = false;   // the sound library's error handler is set (once a run)

    // The console's last line was longer than ConsoleReadLine takes (it was cut).
    bool ConsoleLineTooLong = false;
    // Tests end the program between the steps of a shared file's change (SetSharedFileStepHook).
    void (*SharedFileStep)(const char* step) = nullptr;

    FloodFillWorkspace Fill;
};
extern PlatformState Plat;

// The error code of RegisterDisplayDriver and InitGraph when there is no display.
constexpr int GraphNoDisplay = -2;

// Writes the --screenshot picture if one was asked for (CloseGraph and a headless run's end).
void WriteRequestedScreenshot();

// ---------------------------------------------------------------------------------------------
// Headless key script.
// ---------------------------------------------------------------------------------------------

// One key press of the script: one code, or two (0 and a scan code) for the arrow keys.  Both
// codes of a press become waiting together, as the keyboard delivers them.
struct ScriptPress {
    std::vector<int> Codes;
    bool Click = false;                     // a left click at picture pixel (ClickX, ClickY) instead
    int ClickX = 0, ClickY = 0;
    bool Busy = false;
    double BusySeconds = 0;
    std::vector<std::string> ShotsBefore;   // {shot FILE} tokens carried out when this press is released
};

struct KeyScript {
    std::vector<ScriptPress> Presses;
    std::vector<std::string> TrailingShots; // {shot FILE} tokens with no key after them
};

// Parses a key script; on a bad token returns false and puts what was wrong into error.
bool ParseKeyScript(const std::string& text, KeyScript& script, std::string& error);

// Splits the whole standard input into the console's first line (CR stripped, at most 255
// characters) and the key script after it.
void SplitHeadlessInput(const std::string& input, std::string& firstLine, std::string& script);

// The headless backend's sense of time for the busy keys, replaceable in tests.
class HeadlessTimer {
public:
    virtual ~HeadlessTimer() = default;
    virtual double Seconds() = 0;   // a steady clock, in seconds
    virtual void Sleep() = 0;       // a small step of waiting (about a millisecond)
};
std::unique_ptr<HeadlessTimer> MakeRealHeadlessTimer();

// What the headless backend does when the program waits for a key and the script has none
// left, after the pending shots: by default it ends the program with exit code 3.
using ScriptEndAction = std::function<void()>;
void EndProgramForScriptEnd();

// A headless backend over a given input, timer and end action (MakeHeadlessBackend passes
// standard input, the real timer and EndProgramForScriptEnd).  nullptr on a bad script, with
// the message written to standard error.
std::unique_ptr<Backend> MakeHeadlessBackendFrom(const std::string& input,
                                                 std::unique_ptr<HeadlessTimer> timer,
                                                 ScriptEndAction onScriptEnd);

// ---------------------------------------------------------------------------------------------
// Shared by the backends.
// ---------------------------------------------------------------------------------------------

// The standard 16-colour palette as red, green, blue: the window shows it, the PNG pictures
// carry it.
inline constexpr uint8_t PaletteRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A board click left over from a move entry that has ended (clicked once too often) means
// nothing to whoever reads keys next: a backend drops such clicks at the front of its queue
// before a key test or a wait.
void DropStaleClicks(std::deque<int>& keys);

TimeOfDay LocalTimeOfDay();          // the time of day of the clock source (see ClockSource)
void SleepAboutOneMillisecond();
void WriteToStdout(const std::string& text);   // written and flushed
bool StdoutIsTerminal();

// The console of the terminal the program was started from: standard input read directly, so
// that a quit signal interrupts the read.  A line of at most 255 characters; one key.
std::string ReadConsoleLineFromStdin();
void ReadConsoleKeyFromStdin();

// The window's key codes: an SDL key with its modifiers as the two-read codes of the PC
// keyboard (empty when the key gives a character through text input, or none at all).
std::vector<int> WindowKeyCodes(int32_t sdlKeycode, uint16_t sdlModifiers);
// The codes of typed text (UTF-8): the printable ASCII characters; others are dropped.
std::vector<int> WindowTextCodes(const char* utf8);

// The web page's keys (platform/web/): a key as the browser names it (KeyboardEvent.key) in the
// window's codes; empty for keys the game does not take, and for every key held with Ctrl, Alt
// or Meta (those belong to the browser).
constexpr int PageCtrl = 1, PageAlt = 2, PageMeta = 4;
std::vector<int> PageKeyCodes(const std::string& key, int modifiers);
// The picture pixel under a point of the canvas as the page lays it out: offset in CSS pixels
// from the canvas's left (top) edge, over the canvas's CSS width (height) and the picture's.
// -1 outside the picture.
int PagePicturePixel(double offset, double cssExtent, int pictureExtent);
// A left click at (x, y) CSS pixels on a canvas of width x height CSS pixels: TranslateClick of
// the picture pixel under it (-1: dropped).
int PageClickCode(double x, double y, double width, double height);

}  // namespace zamu
