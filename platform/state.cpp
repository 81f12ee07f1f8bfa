// The platform's shared instances, the installed backend, quit requests and the reset.
#include <signal.h>
#include <unistd.h>

#include "platform/platform_internal.h"

namespace zamu {

SurfaceState Surface;
Options ProgramOptions;
PlatformState Plat;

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
}

void IgnoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

bool QuitPending() { return Plat.QuitRequestPending != 0; }
void RequestQuit() { Plat.QuitRequestPending = 1; }

void SetClickMeaning(ClickMeaning meaning) { Plat.Clicks = meaning; }
ClickMeaning CurrentClickMeaning() { return Plat.Clicks; }

int TranslateClick(int x, int y) {
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return -1;
    switch (Plat.Clicks) {
        case ClickMeaning::AnyKey: return ClickAnyKeyCode;
        case ClickMeaning::MoveEntry: return ClickCode(x, y);
        case ClickMeaning::Nothing: break;
    }
    return -1;
}

void DropStaleClicks(std::deque<int>& keys) {
    if (CurrentClickMeaning() == ClickMeaning::MoveEntry) return;
    while (!keys.empty() && IsClickCode(keys.front())) keys.pop_front();
}

void ResetPlatformState() {
    Surface = SurfaceState{};
    PrinterClose();
    Plat.DisplayRegistered = false;
    Plat.LastGraphResult = 0;
    Plat.DisplayFailure.clear();
    Plat.QuitRequestPending = 0;
    Plat.QuitThrown = false;
    Plat.Clicks = ClickMeaning::Nothing;
    Plat.ConsoleLineTooLong = false;
    Plat.SharedFileStep = nullptr;
    Plat.DisplayGone.store(false);
    Plat.RandomGenerator.seed(5489u);
    SetClockSource(nullptr);
}

}  // namespace zamu
