// The platform's own state, one instance that the files of platform/ share among themselves;
// nothing above platform/ includes this.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "platform/wait_kind.h"

namespace zamu {

// Scratch space of FloodFill: a stamp per pixel marks the pixels the current fill has reached,
// so no clearing is needed between fills; the stack holds at most one entry per pixel.
struct FloodFillWorkspace {
    uint16_t Stamp[ScreenHeight][ScreenWidth] = {};
    uint16_t CurrentStamp = 0;
    uint32_t Stack[ScreenHeight * ScreenWidth] = {};
};

struct PlatformState {
    std::unique_ptr<Backend> InstalledBackend;

    // Graphics start-up.
    bool DisplayRegistered = false;
    int LastGraphResult = 0;
    std::string DisplayFailure;        // the backend's reason when the display could not be opened
    std::string ScreenshotFile;        // written when the graphics close ("" = none)

    // Quit requests: set from a signal handler, so a plain flag of the signal-safe type.
    volatile std::sig_atomic_t QuitRequestPending = 0;
    bool QuitThrown = false;           // UserQuit has been thrown; nothing waits any more

    std::mt19937 RandomGenerator{5489u};

    int PrinterDescriptor = -1;        // -1: no printer, lines go nowhere

    ClickMeaning Clicks = ClickMeaning::Nothing;   // what a left click means at the next waits
    WaitKind Waiting = WaitKind::Play;             // what the next key reads answer

    // The clock: the source (null: the real clocks) and its first reading, the start of the
    // time of day.
    std::unique_ptr<ClockSource> Clock;
    bool ClockAnchored = false;
    int64_t AnchorMicrosecondsOfDay = 0;
    int64_t AnchorSteadyMicroseconds = 0;
    // The window's display: set from Xlib's handler of a broken connection (any thread).
    std::atomic<bool> DisplayGone{false};
    // The window was destroyed under the program (by another client): set from Xlib's handler
    // of a request that named it.
    std::atomic<bool> WindowDestroyed{false};
    unsigned long WatchedXWindow = 0;        // the window's X id, for its error handler
    void* PreviousXErrorHandler = nullptr;   // the handler found there (SDL's), for other errors
    // The window's icon (SetWindowIcon): IconSize 0 for none.
    int IconSize = 0;
    std::vector<uint8_t> IconPixels;
    int IconTransparentColour = -1;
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

}  // namespace zamu
