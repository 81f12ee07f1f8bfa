// The command line.
#include <cstdio>
#include <string_view>

#include "control/options.h"

#include "platform/backend.h"

namespace zamu {

// Turns the argument list into one global record of settings that start-up code reads.
// ParseOptions walks the arguments once, fetches values through TakeValue, checks numbers with
// ParseUnsigned and stores straight into this record, so after an error it holds whatever came
// before the bad argument. Rules that join two options are tested after the walk, so the options
// may come in either order. Failures go through UsageError, whose return value becomes the exit
// code.
Options ProgramOptions;

namespace {

// At 16 the window would be 10240x7680.
constexpr int MaxScale = 16;

// Digits only, no sign, and no more than the limit.
bool ParseUnsigned(std::string_view text, uint64_t limit, uint64_t& value) {
    // Without this test an empty text would skip the loop and pass as 0.
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Testing after each digit keeps the sum from overflowing: the value is at most the limit
        // before it is multiplied, and the limits used here fit in 32 bits. With limit 16, "160"
        // goes 1, 16, 160 and fails. Leading zeros pass, so "007" is 7.
        if (value > limit) return false;
    }
    return true;
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "zamu: %s\n%s", problem.c_str(), UsageText().c_str());
    std::fflush(stderr);
    return 2;
}

// An option's value: the rest after '=' or the next argument.
bool TakeValue(int argc, char** argv, int& i, std::string_view inlineValue, bool hasInline,
               std::string& value) {
    // "--seed=" counts as having a value, the empty one; refusing it is left to the caller.
    if (hasInline) {
        value = std::string(inlineValue);
        return true;
    }
    if (i + 1 >= argc) return false;
    // Moving the caller's index keeps the value from being read as an option next. The value is
    // taken whatever it looks like: "--pgn --resume" names a file "--resume".
    value = argv[++i];
    return true;
}

// The usage text spells this limit out as 1..30, so the two must change together.
constexpr uint64_t MaxMateDepth = 30;

// --pgn, --fen and --mate; the FEN itself is checked by the game before it starts.
std::string TakeGameOption(std::string_view name, const std::string& value) {
    if (name == "--pgn") {
        ProgramOptions.PgnFile = value;
    } else if (name == "--fen") {
        ProgramOptions.StartFen = value;
    } else {
        // This branch takes any other name as --mate, so the caller must pass only the three
        // names.
        uint64_t depth = 0;
        if (!ParseUnsigned(value, MaxMateDepth, depth) || depth < 1)
            return "--mate takes a whole number 1.." + std::to_string(MaxMateDepth) + ", not '" + value + "'";
        ProgramOptions.MateDepth = static_cast<int>(depth);
    }
    // An empty string means success; anything else is the problem to report.
    return "";
}

}  // namespace

std::string UsageText() {
    return "usage: zamu [--headless] [--seed N] [--screenshot FILE] [--printer PATH] [--scale N]\n"
           "            [--pgn FILE [--resume]] [--fen FEN [--mate N]]\n"
           "            [--console terminal|window]\n"
           "  --headless         no window: standard input gives the record-file name on its first\n"
           "                     line and the key script after it\n"
           "  --seed N           seed the random generator with N instead of the clock\n"
           "  --screenshot FILE  write the screen as a PNG picture when graphics close\n"
           "  --printer PATH     the printer device (default /dev/lp0)\n"
           "  --scale N          first window size: N times 640x480 (default: the largest that fits)\n"
           "  --pgn FILE         also write every game to FILE in standard PGN (appended)\n"
           "  --resume           with --pgn: the first game continues the last unfinished game of FILE\n"
           "  --fen FEN          the first game starts from this position\n"
           "  --mate N           with --fen: the position is a mate-in-N problem (N 1..30)\n"
           "  --console WHERE    the welcome, the record-file prompt and the closing report:\n"
           "                     'terminal' (the default) or 'window' (a text screen in the window)\n"
           "  --help             this text\n";
}

BackendSettings BackendSettingsOf(const Options& options) {
    BackendSettings settings;
    settings.Scale = options.Scale;
    settings.ConsoleInWindow = options.ConsoleInWindow;
    return settings;
}

int ParseOptions(int argc, char** argv) {
    ProgramOptions = Options{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first '=' splits, so "--pgn=a=b.pgn" gives the value "a=b.pgn". An argument
        // without the leading dashes is not split at all.
        const size_t equals = arg.find('=');
        const bool hasInline = arg.starts_with("--") && equals != std::string_view::npos;
        const std::string_view name = hasInline ? arg.substr(0, equals) : arg;
        const std::string_view inlineValue = hasInline ? arg.substr(equals + 1) : std::string_view{};
        std::string value;
        // Help ends the walk at once: "--help --bad" returns 0, but "--bad --help" fails on the
        // first argument. "--help=x" falls through to the unknown options.
        if (name == "--help" && !hasInline) {
            std::fputs(UsageText().c_str(), stdout);
            std::fflush(stdout);
            return 0;
        } else if (name == "--headless" && !hasInline) {
            ProgramOptions.Headless = true;
        } else if (name == "--resume" && !hasInline) {
            ProgramOptions.Resume = true;
        } else if (name == "--pgn" || name == "--fen" || name == "--mate") {
            // An empty value is refused because the checks after the loop read an empty PgnFile or
            // StartFen as "not given".
            if (!TakeValue(argc, argv, i, inlineValue, hasInline, value) || value.empty())
                return UsageError(std::string(name) + " needs a value");
            if (std::string problem = TakeGameOption(name, value); !problem.empty())
                return UsageError(problem);
        } else if (name == "--console") {
            if (!TakeValue(argc, argv, i, inlineValue, hasInline, value))
                return UsageError("--console needs a value");
            if (value != "terminal" && value != "window")
                return UsageError("--console takes 'terminal' or 'window', not '" + value + "'");
            ProgramOptions.ConsoleInWindow = value == "window";
        } else if (name == "--seed" || name == "--scale" || name == "--screenshot" || name == "--printer") {
            if (!TakeValue(argc, argv, i, inlineValue, hasInline, value))
                return UsageError(std::string(name) + " needs a value");
            if (name == "--seed") {
                uint64_t seed = 0;
                // The limit is the largest 32-bit number, so the cast below loses nothing.
                if (!ParseUnsigned(value, 0xFFFFFFFFull, seed))
                    return UsageError("--seed takes a whole number 0..4294967295, not '" + value + "'");
                // A flag of its own is needed because 0 is a valid seed.
                ProgramOptions.SeedGiven = true;
                ProgramOptions.Seed = static_cast<uint32_t>(seed);
            } else if (name == "--scale") {
                uint64_t scale = 0;
                // 0 already stands for "the largest that fits" in Options, so it cannot be asked
                // for by number.
                if (!ParseUnsigned(value, MaxScale, scale) || scale < 1)
                    return UsageError("--scale takes a whole number 1.." + std::to_string(MaxScale) +
                                      ", not '" + value + "'");
                ProgramOptions.Scale = static_cast<int>(scale);
            } else if (value.empty()) {
                // Only --screenshot and --printer get here; an empty seed or scale has already
                // failed in ParseUnsigned.
                return UsageError(std::string(name) + " needs a value");
            } else if (name == "--screenshot") {
                ProgramOptions.ScreenshotFile = value;
            } else {
                ProgramOptions.PrinterPath = value;
                ProgramOptions.PrinterGiven = true;
            }
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    // MateDepth is 0 only when --mate was not given, as TakeGameOption refuses 0.
    if (ProgramOptions.MateDepth != 0 && ProgramOptions.StartFen.empty())
        return UsageError("--mate needs --fen");
    if (ProgramOptions.Resume && ProgramOptions.PgnFile.empty()) return UsageError("--resume needs --pgn");
    if (ProgramOptions.Resume && !ProgramOptions.StartFen.empty())
        return UsageError("--resume continues a game of the PGN file, so it takes no --fen");
    return -1;
}

}  // namespace zamu
