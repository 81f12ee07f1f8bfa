// What the window costs the search: Think to a fixed depth on the same position, alternately on
// the window backend (a real display, the think display shown as the search goes) and on the
// headless backend, with positions per second of each and their ratio (the window should keep
// 0.99 or more; cpu_ratio counts the program thread's processor time alone).  Needs a display; bench/desktop_idle.sh runs it on its own Xvfb.
//
//   DISPLAY=:N build/zamu-bench --benchmark_filter=WindowOverHeadless
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "control/state.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/surface.h"
#include "rules/fen.h"
#include "rules/engine_settings.h"
#include "control/game_state.h"
#include "search/search.h"

namespace {

using namespace zamu;

constexpr const char* Position = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9";
constexpr int Depth = 6;

// One installed backend that hands every call to the one chosen, so both stay open.
class EitherBackend : public Backend {
public:
    std::unique_ptr<Backend> Window, Headless;
    Backend* Current = nullptr;
    bool OpenDisplay(std::string& reason) override { return Current->OpenDisplay(reason); }
    void CloseDisplay() override { Current->CloseDisplay(); }
    bool KeyPressed() override { return Current->KeyPressed(); }
    void WaitForKey() override { Current->WaitForKey(); }
    int ReadKey() override { return Current->ReadKey(); }
    std::string ConsoleReadLine() override { return Current->ConsoleReadLine(); }
    void ConsoleReadKey() override { Current->ConsoleReadKey(); }
    bool ConsoleIsTerminal() override { return Current->ConsoleIsTerminal(); }
    void ConsoleWrite(const std::string& text) override { Current->ConsoleWrite(text); }
    void Sound(int hertz) override { Current->Sound(hertz); }
    void NoSound() override { Current->NoSound(); }
    TimeOfDay Now() override { return Current->Now(); }
    void IdleStep() override { Current->IdleStep(); }
    void IdleFor(int milliseconds) override { Current->IdleFor(milliseconds); }
};

void StopAtDepth() {
    if (Srch.CompletedDepth >= Depth) Srch.StopSearch = true;
}

long long ThinkOnce() {
    std::istringstream in(Position);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    FenPosition fen;
    ParseFen(fields, fen);
    InstallFen(fen);
    Engine.Level = 60;
    Engine.ExtendedTime = false;
    Engine.MateDepth = 0;
    Game.SoundOn = false;
    Srch.IterationDone = StopAtDepth;
    Srch.NodeCount = 0;
    Srch.NodeBatch = 0;
    Move move;
    int16_t score;
    Think(fen.WhiteToMove, static_cast<int16_t>(fen.FullMoveNumber), move, score);
    Srch.IterationDone = nullptr;
    benchmark::DoNotOptimize(move);
    return static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch;
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// Wall seconds and the program thread's processor seconds of one Think (the machine may be
// busy with other work: the processor time is the steadier figure).
void Measure(long long& positions, double& wall, double& processor) {
    const auto start = std::chrono::steady_clock::now();
    const double startProcessor = ThreadSeconds();
    positions += ThinkOnce();
    processor += ThreadSeconds() - startProcessor;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WindowOverHeadless(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY to open the window on");
        return;
    }
    auto either = std::make_unique<EitherBackend>();
    EitherBackend& backends = *either;
    BackendSettings settings;
    settings.Scale = 2;
    backends.Window = MakeWindowBackend(settings);
    backends.Headless = MakeHeadlessBackendFrom("\n", MakeRealHeadlessTimer(), [] {});
    backends.Current = backends.Window.get();
    SetBackend(std::move(either));
    ResetAllState();
    InitGraph();
    if (GraphResult() != 0) {
        state.SkipWithError("the window could not be opened");
        SetBackend(MakeEngineBackend());
        return;
    }
    double windowWall = 0, headlessWall = 0, windowProcessor = 0, headlessProcessor = 0;
    long long windowPositions = 0, headlessPositions = 0;
    bool windowFirst = false;   // the order changes every time, so neither gains from going first
    auto think = [&](bool window) {
        backends.Current = window ? backends.Window.get() : backends.Headless.get();
        if (window) Measure(windowPositions, windowWall, windowProcessor);
        else Measure(headlessPositions, headlessWall, headlessProcessor);
    };
    for (auto _ : state) {
        think(windowFirst);
        think(!windowFirst);
        windowFirst = !windowFirst;
    }
    CloseGraph();
    SetBackend(MakeEngineBackend());
    state.counters["window/s"] = windowPositions / windowWall;
    state.counters["headless/s"] = headlessPositions / headlessWall;
    state.counters["ratio"] = (windowPositions / windowWall) / (headlessPositions / headlessWall);
    state.counters["cpu_ratio"] = (windowPositions / windowProcessor) / (headlessPositions / headlessProcessor);
}
BENCHMARK(BM_WindowOverHeadless)->Iterations(80)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
