// The engine executable's backend: standard output belongs to the engine protocol, so the
// console says nothing, and there is no screen, keyboard or speaker.
#include "platform/platform_internal.h"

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

}  // namespace zamu
