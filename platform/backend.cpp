// The installed backend, the quit requests from outside, and the quiet engine backend: the
// engine executable's, and the default of a program (or a test) that installs none.  Standard
// output belongs to the engine protocol, so its console says nothing, and there is no screen,
// keyboard or speaker.
#include <signal.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/platform_state.h"

namespace zamu {

namespace {

class EngineBackend : public Backend {
public:
    bool OpenDisplay(std::string&) override { return true; }
    void CloseDisplay() override {}
    bool KeyPressed() override { return false; }
    void WaitForKey() override {}
    int ReadKey() override { return 13; }
    std::string ConsoleReadLine() override { return ""; }
    void ConsoleReadKey() override {}
    bool ConsoleIsTerminal() override { return false; }
    void ConsoleWrite(const std::string&) override {}
    void Sound(int) override {}
    void NoSound() override {}
    TimeOfDay Now() override { return LocalTimeOfDay(); }
    void IdleStep() override { SleepAboutOneMillisecond(); }
};

}  // namespace

std::unique_ptr<Backend> MakeEngineBackend() { return std::make_unique<EngineBackend>(); }

void SetBackend(std::unique_ptr<Backend> backend) { Plat.InstalledBackend = std::move(backend); }

// Without an installed backend the program still runs, on the quiet engine backend.
Backend& Platform() {
    if (!Plat.InstalledBackend) Plat.InstalledBackend = MakeEngineBackend();
    return *Plat.InstalledBackend;
}

bool HasBackend() { return Plat.InstalledBackend != nullptr; }

namespace {

void OnQuitSignal(int) { Plat.QuitRequestPending = 1; }

}  // namespace

// No SA_RESTART: a console read blocked in the kernel returns, so the quit is seen at once.
// SA_RESETHAND: the first signal asks for the orderly end; a second one ends the process at once
// (the record file is flushed after every write, so nothing of it is lost either way).
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);   // the terminal was closed: a quit as well
}

void IgnoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

bool QuitPending() { return Plat.QuitRequestPending != 0; }
void RequestQuit() { Plat.QuitRequestPending = 1; }

}  // namespace zamu
