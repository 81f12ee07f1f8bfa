// The game's command line: what each option asks of the run, parsed once at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace zamu {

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

// What the backend to start needs of the options.
BackendSettings BackendSettingsOf(const Options& options);

}  // namespace zamu
