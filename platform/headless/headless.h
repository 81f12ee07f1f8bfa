// The headless backend: the graphics screen never shown, keys from a key script read from
// standard input after the console's first line, and pictures written on request.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zamu {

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

}  // namespace zamu
