// The headless backend: an in-memory screen, standard input as the console's first line and
// the key script after it, no sound.
//
// A key of the script becomes waiting only when the program waits for a key and none is
// waiting.  A test that does not wait releases only a {busy} key, once its seconds have passed
// since the script reached it (when the key before it was taken).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/platform_state.h"
#include "platform/surface.h"

namespace zamu {

namespace {

class RealHeadlessTimer : public HeadlessTimer {
public:
    double Seconds() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration<double>(now).count();
    }
    void Sleep() override { SleepAboutOneMillisecond(); }
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(std::string firstLine, bool firstLineCut, KeyScript script, std::unique_ptr<HeadlessTimer> timer,
                    ScriptEndAction onScriptEnd)
        : FirstLine(std::move(firstLine)),
          FirstLineCut(firstLineCut),
          Script(std::move(script)),
          Timer(std::move(timer)),
          OnScriptEnd(std::move(onScriptEnd)),
          ReachedAt(Timer->Seconds()) {}

    bool OpenDisplay(std::string&) override { return true; }
    void CloseDisplay() override {}

    bool KeyPressed() override {
        ReleaseBusyKeyIfDue();
        return !Waiting.empty();
    }

    void WaitForKey() override { EnsureKeyWaiting(true); }

    int ReadKey() override {
        EnsureKeyWaiting(true);
        return TakeWaitingKey();
    }

    std::string ConsoleReadLine() override {
        if (FirstLineTaken) return "";
        FirstLineTaken = true;
        Plat.ConsoleLineTooLong = FirstLineCut;
        return FirstLine;
    }

    // The end of input counts as a key here.
    void ConsoleReadKey() override {
        EnsureKeyWaiting(false);
        TakeWaitingKey();
    }

    bool ConsoleIsTerminal() override { return StdoutIsTerminal(); }
    void ConsoleWrite(const std::string& text) override { WriteToStdout(text); }
    void Sound(int) override {}
    void NoSound() override {}
    TimeOfDay Now() override { return LocalTimeOfDay(); }
    void IdleStep() override { Timer->Sleep(); }

    void EndIfKeysExhausted() override {
        if (Waiting.empty() && !PressesLeft()) EndOfScript(true);
    }

private:
    bool PressesLeft() const { return NextPress < Script.Presses.size(); }

    bool BusyKeyDue(const ScriptPress& press) {
        return Timer->Seconds() - ReachedAt >= press.BusySeconds;
    }

    void ReleaseBusyKeyIfDue() {
        if (!Waiting.empty() || !PressesLeft()) return;
        const ScriptPress& press = Script.Presses[NextPress];
        if (press.Busy && BusyKeyDue(press)) ReleaseNextPress();
    }

    // A wait for a key: the next key of the script is released, a busy one once its time has
    // come.  With none left the script has ended (on the graphics screen that ends the program).
    // A click that means nothing at this wait is dropped, and the wait goes on to the next press.
    void EnsureKeyWaiting(bool onGraphicsScreen) {
        while (Waiting.empty()) {
            if (!PressesLeft()) {
                EndOfScript(onGraphicsScreen);
                return;
            }
            const ScriptPress& press = Script.Presses[NextPress];
            if (press.Busy) {
                while (!BusyKeyDue(press)) {
                    if (QuitPending()) return;
                    Timer->Sleep();
                }
            }
            ReleaseNextPress();
        }
    }

    // A click is translated as the program's wait understands it when it is released, as a
    // window translates it when it arrives.
    void ReleaseNextPress() {
        const ScriptPress& press = Script.Presses[NextPress++];
        TakeShots(press.ShotsBefore);
        if (!press.Click) {
            Waiting.insert(Waiting.end(), press.Codes.begin(), press.Codes.end());
            return;
        }
        const int code = TranslateClick(press.ClickX, press.ClickY);
        if (code >= 0) Waiting.push_back(code);
        else ReachedAt = Timer->Seconds();
    }

    // Enter when nothing is there (a quit interrupted the wait, or the input has ended).
    int TakeWaitingKey() {
        if (Waiting.empty()) return 13;
        const int key = Waiting.front();
        Waiting.pop_front();
        if (Waiting.empty()) ReachedAt = Timer->Seconds();
        return key;
    }

    void EndOfScript(bool onGraphicsScreen) {
        TakeShots(Script.TrailingShots);
        Script.TrailingShots.clear();
        if (onGraphicsScreen) OnScriptEnd();
    }

    static void TakeShots(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            if (!WriteScreenPng(file)) {
                std::fprintf(stderr, "zamu: cannot write the picture %s\n", file.c_str());
                std::fflush(stderr);
            }
        }
    }

    const std::string FirstLine;
    const bool FirstLineCut;     // the input's first line was longer than the console takes
    bool FirstLineTaken = false;
    KeyScript Script;
    size_t NextPress = 0;
    std::deque<int> Waiting;
    std::unique_ptr<HeadlessTimer> Timer;
    ScriptEndAction OnScriptEnd;
    double ReachedAt;
};

// All of standard input; a quit signal during the read keeps what has arrived.
std::string ReadAllStdin() {
    std::string input;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            input.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR && !QuitPending()) {
            continue;
        } else {
            return input;
        }
    }
}

}  // namespace

std::unique_ptr<HeadlessTimer> MakeRealHeadlessTimer() { return std::make_unique<RealHeadlessTimer>(); }

// The picture asked for with --screenshot is taken at this end too, as the program ends here.
void EndProgramForScriptEnd() {
    if (Surface.Open) WriteRequestedScreenshot();
    std::fputs("zamu: key script ended\n", stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    std::exit(3);
}

std::unique_ptr<Backend> MakeHeadlessBackendFrom(const std::string& input,
                                                 std::unique_ptr<HeadlessTimer> timer,
                                                 ScriptEndAction onScriptEnd) {
    std::string firstLine, scriptText, error;
    SplitHeadlessInput(input, firstLine, scriptText);
    const std::string whole = input.substr(0, input.find('\n'));
    const bool firstLineCut = whole.size() - (!whole.empty() && whole.back() == '\r') > firstLine.size();
    KeyScript script;
    if (!ParseKeyScript(scriptText, script, error)) {
        std::fprintf(stderr, "zamu: bad key script: %s\n", error.c_str());
        std::fflush(stderr);
        return nullptr;
    }
    return std::make_unique<HeadlessBackend>(std::move(firstLine), firstLineCut, std::move(script), std::move(timer),
                                             std::move(onScriptEnd));
}

std::unique_ptr<Backend> MakeHeadlessBackend(const BackendSettings&) {
    return MakeHeadlessBackendFrom(ReadAllStdin(), MakeRealHeadlessTimer(), EndProgramForScriptEnd);
}

}  // namespace zamu
