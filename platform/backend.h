// The backend interface: what a machine under the program provides (display, keys, console,
// speaker, clock, waits), the one installed backend, and the quit requests from outside.
//
// Backends: the window (platform/window/, SDL2), the headless run over a key script
// (platform/headless/), the web page in the browser build (platform/web/), and the quiet
// engine backend of zamu-uci, which is also the default.  Tests install a fake backend of their
// own (tests/support/fake_backend.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace zamu {

// A quit request from outside the game (window closed, SIGINT, SIGTERM, SIGHUP) interrupts
// whatever the program is doing: the next key test, key read or wait throws UserQuit, and the
// program entry ends the run as the "exit" command does, with the record complete and the report
// shown.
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

    // A line of a problem has gone to standard error: a console that the user sees elsewhere
    // (the window's text screen) shows it too.
    virtual void ProblemReported(const std::string& /*line*/) {}
};

// What the program tells the backend it starts (from its command line).
struct BackendSettings {
    int Scale = 0;                       // the window's first size, 0 = largest that fits
    bool ConsoleInWindow = false;        // the console as a text screen in the window
};

// The window (the page in the browser build).
std::unique_ptr<Backend> MakeWindowBackend(const BackendSettings& settings);
// Reads all of standard input: the first line for the console, the rest as the key script.
// Returns nullptr and writes "zamu: bad key script: ..." to standard error on a bad script.
std::unique_ptr<Backend> MakeHeadlessBackend(const BackendSettings& settings);
// The engine executable's backend: no display, no keys, no sound, the real clock; console
// text goes nowhere (standard output belongs to the engine protocol).
std::unique_ptr<Backend> MakeEngineBackend();

// The backend in use; set once at start-up (or by a test).  Without one, Platform() installs
// the engine backend.
void SetBackend(std::unique_ptr<Backend> backend);
Backend& Platform();
bool HasBackend();

// The window's icon, given before the window opens: a size x size picture of palette indices
// (row after row), transparent where it has transparentColour.  The program passes the knight
// that the installed icons show; backends without a window keep it unused.
void SetWindowIcon(int size, std::vector<uint8_t> pixels, int transparentColour);

// SIGINT, SIGTERM and SIGHUP request a quit (see UserQuit).
void InstallQuitSignals();
// A write to a pipe whose reader has gone fails (and is dropped) instead of ending the program.
void IgnoreBrokenPipes();
bool QuitPending();
void RequestQuit();

// Resets the surface and the platform's own state (tests).
void ResetPlatformState();

}  // namespace zamu
