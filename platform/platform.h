// The narrow interface between the program and the machine under it.
//
// Everything above platform/ draws, reads keys, beeps, reads the clock, draws random numbers,
// writes files and talks to the printer only through the functions declared here.  Two
// backends implement the devices: a window (SDL2) and a headless one driven by a key script.
// Tests install a fake backend of their own (tests/support/fake_backend.h).  In the browser
// build a third backend, the web page (platform/web/), takes the window's place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zamu {

// ---------------------------------------------------------------------------------------------
// Graphics surface: a 640x480 framebuffer of palette indices 0..15.  Both backends draw into
// the same memory; the window backend shows it, the headless one writes it as PNG on request.
// ---------------------------------------------------------------------------------------------

// The 16 colours of the standard palette, by the names the program uses.
enum Colour : int {
    Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
    DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
    LightMagenta = 13, Yellow = 14, BrightWhite = 15
};

// Key codes of the keyboard.
constexpr int EnterKey = 13;
constexpr int EscKey = 27;

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct SurfaceState {
    uint8_t Pixels[ScreenHeight][ScreenWidth] = {};
    uint8_t Color = 15;       // colour of lines, circles and text
    uint8_t FillColor = 15;   // colour of flood fills (always the solid pattern)
    int TextSize = 1;         // 8x8 font scaled by 1, 2 or 5
    int CurrentX = 0;         // current position, moved by MoveTo and LineRel
    int CurrentY = 0;
    bool Open = false;
    uint32_t Changes = 0;     // bumped by every drawing operation, so a window knows when to present
};
extern SurfaceState Surface;

// Driver registration and opening, as the program's start-up expects them.
int RegisterDisplayDriver();             // >= 0 success, negative failure (see GraphErrorMsg)
void InitGraph();                        // opens the surface; GraphResult() tells how it went
int GraphResult();                       // 0 = ok, negative = error of the last operation
std::string GraphErrorMsg(int code);     // the reason, e.g. "no display to open a window on"
void CloseGraph();                       // back to the console; writes --screenshot if asked

void ClearDevice();                      // whole screen to colour 0
void SetColor(int color);
void SetLineStyleSolid();                // solid, one pixel wide (the only style there is)
void SetTextStyle(int size);             // built-in 8x8 font, horizontal, size 1, 2 or 5
void MoveTo(int x, int y);
void LineRel(int dx, int dy);            // both end points drawn, current position moves to the end
void Line(int x1, int y1, int x2, int y2);  // absolute; current position unchanged
void Circle(int x, int y, int radius);   // closed outline
void SetFillStyle(int color);            // solid pattern in that colour
void FloodFill(int x, int y, int border);   // 4-connected over pixels not of colour border
void OutTextXY(int x, int y, const std::string& text);  // only the character pixels are set
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);              // 0..15; 0 outside the screen

// The bitmap of one printable ASCII character (32..126) of the built-in font: row 0 is the
// top row, bit 7 of a row is its leftmost pixel.  Other codes give an empty cell.
const uint8_t* FontGlyph(unsigned char c);

// Writes the framebuffer as a 640x480 PNG with the standard 16-colour palette.
bool WriteScreenPng(const std::string& path);
// Writes a width x height picture of palette indices 0..15 (row after row) as an 8-bit palette
// PNG with the same palette; pixels of transparentColour are transparent (-1: none is).  False
// for a size that does not match the pixels, an index above 15, or a file that cannot be written.
bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     int transparentColour = -1);

// ---------------------------------------------------------------------------------------------
// Devices of the two backends.
// ---------------------------------------------------------------------------------------------

struct TimeOfDay {
    uint16_t Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
};

// The clocks under the time of day.  The wall clock's local time is read once, at the first
// reading; from then on the time of day is that reading plus the time gone by on the steady
// clock, so a step of the wall clock (daylight saving, a clock set by hand) changes no time
// limit and no wait.  The hours wrap at midnight.  Tests put a clock source of their own here.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t LocalMicrosecondsOfDay() = 0;   // the wall clock's local time of day
    virtual int64_t SteadyMicroseconds() = 0;       // never goes back
};
// nullptr puts the real clocks back.  A new source is read afresh for the start of the day.
void SetClockSource(std::unique_ptr<ClockSource> source);
// The clock source's steady clock, in seconds.
double ClockSteadySeconds();

// A quit request from outside the game (window closed, SIGINT, SIGTERM) interrupts whatever
// the program is doing: the next key test, key read or wait throws UserQuit, and the program
// entry ends the run as the "exit" command does, with the record complete and the report shown.
struct UserQuit {};

// The headless key script has run out while the program waits on the graphics screen.
struct ScriptEnded {};

class Backend {
public:
    virtual ~Backend() = default;

    // Display.  OpenDisplay returns false with a reason when there is no display to use.
    virtual bool OpenDisplay(std::string& reason) = 0;
    virtual void CloseDisplay() = 0;

    // Keyboard: a test that does not wait, a wait until a key is waiting (it stays waiting),
    // a read that waits.  Extended keys arrive as 0 and then their scan code.
    virtual bool KeyPressed() = 0;
    virtual void WaitForKey() = 0;
    virtual int ReadKey() = 0;

    // Console: one line (as typed: the caller cuts it to 255 characters) and one key (the last key
    // of the closing report); the end of input counts as an empty line or a key.
    virtual std::string ConsoleReadLine() = 0;
    virtual void ConsoleReadKey() = 0;
    virtual bool ConsoleIsTerminal() = 0;
    virtual void ConsoleWrite(const std::string& text) = 0;

    // Speaker: a square wave until NoSound.
    virtual void Sound(int hertz) = 0;
    virtual void NoSound() = 0;

    // Clock: the time of day with hundredths, and a steady clock in seconds (by default the
    // platform's, so that both move together; a fake backend fakes both).
    virtual TimeOfDay Now() = 0;
    virtual double SteadyNow() { return ClockSteadySeconds(); }

    // One small step of a wait: pump events, show the picture, sleep about a millisecond.
    virtual void IdleStep() = 0;
    // A wait of about the given milliseconds in which nothing but the window needs doing; a
    // backend that can sleep through it (the window) does, instead of stepping.
    virtual void IdleFor(int milliseconds) {
        (void)milliseconds;
        IdleStep();
    }

    // The title screen counts as a wait for the end of a headless key script: with no key
    // waiting and none left, the headless backend ends the program there (exit code 3).
    virtual void EndIfKeysExhausted() {}

    // A text file has been written to (and flushed): the page keeps a copy in the browser's
    // storage; the other backends have nothing to do.
    virtual void FileWritten(const std::string& /*name*/) {}
};

// Mouse.  A left click reaches the program through the key stream of its backend, translated
// when the backend receives it by what the program says its waits are: at a "press any key"
// wait a click is a key press (ClickAnyKeyCode); at the move entry it is a click code that
// carries the picture pixel, so the entry can find the square; elsewhere it is dropped.
enum class ClickMeaning : uint8_t { Nothing, AnyKey, MoveEntry };
void SetClickMeaning(ClickMeaning meaning);
ClickMeaning CurrentClickMeaning();

constexpr int ClickAnyKeyCode = 32;      // the key a click stands for at a "press any key" wait
constexpr int ClickCodeBase = 0x10000;   // above every key code
constexpr int ClickCode(int x, int y) { return ClickCodeBase + y * ScreenWidth + x; }
constexpr bool IsClickCode(int code) { return code >= ClickCodeBase; }
constexpr int ClickCodeX(int code) { return (code - ClickCodeBase) % ScreenWidth; }
constexpr int ClickCodeY(int code) { return (code - ClickCodeBase) / ScreenWidth; }

// What a backend queues for a left click at picture pixel (x, y): -1 for nothing, else the
// code to deliver as the next key.
int TranslateClick(int x, int y);

// Sets what a click means for as long as it lives (a wait of the program), then puts back the
// meaning it found.
class ClickMeaningScope {
public:
    explicit ClickMeaningScope(ClickMeaning meaning) : Previous(CurrentClickMeaning()) { SetClickMeaning(meaning); }
    ~ClickMeaningScope() { SetClickMeaning(Previous); }
    ClickMeaningScope(const ClickMeaningScope&) = delete;
    ClickMeaningScope& operator=(const ClickMeaningScope&) = delete;

private:
    ClickMeaning Previous;
};

// The board's cells on the picture: 55 pixels square, file 1 (a) at the left, rank 8 at the top.
// The board display draws them here, and the key script's {click e2} aims at their centres.
constexpr int BoardCellSize = 55;
constexpr int BoardCellLeft(int file) { return 55 * file - 52; }
constexpr int BoardCellTop(int rank) { return 443 - 55 * rank; }
constexpr int BoardCellCentreX(int file) { return BoardCellLeft(file) + BoardCellSize / 2; }
constexpr int BoardCellCentreY(int rank) { return BoardCellTop(rank) + BoardCellSize / 2; }

// The backend in use; set once at start-up (or by a test).
void SetBackend(std::unique_ptr<Backend> backend);
Backend& Platform();
bool HasBackend();

struct Options {
    bool Headless = false;
    bool SeedGiven = false;
    uint32_t Seed = 0;
    std::string ScreenshotFile;          // --screenshot: PNG written when graphics close
    std::string PrinterPath = "/dev/lp0";
    bool PrinterGiven = false;           // --printer: a path that does not exist becomes a file
    int Scale = 0;                       // --scale: first window size, 0 = largest that fits
    std::string PgnFile;                 // --pgn: every game also in standard PGN
    bool Resume = false;                 // --resume: the first game continues the PGN file's last unfinished one
    std::string StartFen;                // --fen: the first game's start position
    int MateDepth = 0;                   // --mate: the first game is a mate-in-N problem
    bool ConsoleInWindow = false;        // --console window: the console as a text screen in the window
};
extern Options ProgramOptions;

// Parses the command line into ProgramOptions.  Returns -1 to go on, otherwise the exit code
// (0 after --help, 2 after a bad option, with the usage text written).
int ParseOptions(int argc, char** argv);
std::string UsageText();

std::unique_ptr<Backend> MakeWindowBackend(const Options& options);
// Reads all of standard input: the first line for the console, the rest as the key script.
// Returns nullptr and writes "zamu: bad key script: ..." to standard error on a bad script.
std::unique_ptr<Backend> MakeHeadlessBackend(const Options& options);

// The engine executable's backend: no display, no keys, no sound, the real clock; console
// text goes nowhere (standard output belongs to the engine protocol).
std::unique_ptr<Backend> MakeEngineBackend();

// SIGINT and SIGTERM request a quit (see UserQuit).
void InstallQuitSignals();
// A write to a pipe whose reader has gone fails (and is dropped) instead of ending the program.
void IgnoreBrokenPipes();
bool QuitPending();
void RequestQuit();

// ---------------------------------------------------------------------------------------------
// Console, keyboard, speaker, clock and random numbers, as the program calls them.
// ---------------------------------------------------------------------------------------------

void ConsoleClear();                     // ANSI only on a terminal
void ConsoleColor(int color);            // ANSI only on a terminal
void ConsoleWrite(const std::string& text);
void ConsoleWriteLine(const std::string& text = "");
std::string ConsoleReadLine();           // at most 255 characters
bool ConsoleLineWasCut();                // the last line was longer, and cut to 255
void ConsoleReadKey();

// After a UserQuit has been thrown once, these no longer wait: KeyPressed is false, ReadKey
// gives Enter at once, so the closing report can run.
bool KeyPressed();
void WaitForKey();
int ReadKey();
void EndIfKeysExhausted();

void Sound(int hertz);
void NoSound();

TimeOfDay GetTime();
// The backend's steady clock in seconds (to the microsecond): what zamu-uci measures its
// thinking time and its deadlines on.
double SteadySeconds();
// Waits about n hundredths (n below 100) on the time of day, sleeping in small steps.
void WaitHundredths(int n);

void SeedRandom(uint32_t seed);
uint32_t ClockSeed();
int Random(int n);                       // uniform 0..n-1

// ---------------------------------------------------------------------------------------------
// Text files with CR LF line ends, flushed after every write, and the printer device.
// ---------------------------------------------------------------------------------------------

struct TextFile {
    std::FILE* Handle = nullptr;
    std::string Failure;         // why the last open, write or truncation failed ("" = none)
    std::string Name;           // as given when it was opened
};
// Each returns false on failure, with the reason in file.Failure (a failed write leaves the
// file open; the caller decides whether to go on).
bool TextFileCreate(TextFile& file, const std::string& name);   // truncates; failure leaves it closed
bool TextFileAppend(TextFile& file, const std::string& name);   // opens for appending, creates
bool TextFileWrite(TextFile& file, const std::string& text);
bool TextFileEndLine(TextFile& file);                            // CR LF
long TextFileSize(TextFile& file);                               // bytes in the file, -1 if unknown
bool TextFileTruncate(TextFile& file, long size);                // later writes go to the new end
void TextFileClose(TextFile& file);

// A regular file of that name is renamed to NAME~ (replacing an older NAME~); a name that is
// not there, or not a regular file (a device, a pipe), is left alone.  False with the reason
// when the rename fails.
bool KeepExistingFile(const std::string& name, std::string& reason);

// One line of a problem on standard error (the run goes on).
void ReportProblem(const std::string& line);

// The machine's host name and today's local date as YYYY.MM.DD.
std::string HostName();
std::string TodayDate();

// Raw mode, never waiting; a device that cannot be opened takes lines silently. With
// createIfMissing a path that does not exist becomes a plain file (mode 0644).
void PrinterOpen(const std::string& path, bool createIfMissing = false);
void PrinterWriteLine(const std::string& text);  // the text and CR LF; dropped if not taken at once
void PrinterClose();

// Resets the surface and the platform's own state (tests).
void ResetPlatformState();

}  // namespace zamu
