// The engine's speed: positions per second of Think against the generator calls per second of
// a perft on the same positions, and how closely Think keeps to its time per move.
//
//   build-*/zamu-bench --benchmark_filter='Think|Perft'
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "control/game_state.h"
#include "control/state.h"
#include "platform/backend.h"
#include "rules/engine_settings.h"
#include "rules/perft.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

using namespace zamu;

const char* const Middlegames[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9",
    "r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PNBPN2/PBQ2PPP/R4RK1 w - - 0 11",
    "2rq1rk1/pp1bppbp/3p1np1/n7/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};
constexpr int ThinkDepth = 6;   // normal-phase iterations per Think in the rate benchmarks
constexpr int PerftDepth = 4;

int StopDepth = 0;
void StopAtDepth() {
    if (Srch.CompletedDepth >= StopDepth) Srch.StopSearch = true;
}

void UseEngineBackend() {
    if (!HasBackend()) SetBackend(MakeEngineBackend());
    ResetAllState();
    Game.SoundOn = false;
}

// Sets up a FEN; returns the side to move.
bool Install(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    FenPosition fen;
    const std::string error = ParseFen(fields, fen);
    if (!error.empty()) throw std::runtime_error(error);
    InstallFen(fen);
    Game.MoveNumber = static_cast<int16_t>(fen.FullMoveNumber);
    return fen.WhiteToMove;
}

long long Generations() { return static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch; }

// Think to a fixed depth: the mate phase as in a game, then ThinkDepth normal iterations.
long long ThinkPositions(const char* fen) {
    const bool white = Install(fen);
    Engine.Level = 60;
    Engine.ExtendedTime = false;
    Engine.MateDepth = 0;
    StopDepth = ThinkDepth;
    Srch.IterationDone = StopAtDepth;
    const long long before = Srch.NodeBatch;   // carried over from the last Think
    Move move;
    int16_t score;
    Think(white, Game.MoveNumber, move, score);
    Srch.IterationDone = nullptr;
    benchmark::DoNotOptimize(move);
    return Generations() - before;
}

// Every GenerateMoves call runs PollTime first, so the poll's count is the number of calls.
long long PerftCalls(const char* fen) {
    const bool white = Install(fen);
    Srch.NodeCount = 0;
    Srch.NodeBatch = 0;
    benchmark::DoNotOptimize(Perft(white, PerftDepth));
    return Generations();
}

void BM_ThinkPositionsPerSecond(benchmark::State& state) {
    UseEngineBackend();
    const char* fen = Middlegames[state.range(0)];
    long long positions = 0;
    for (auto _ : state) positions += ThinkPositions(fen);
    state.counters["positions/s"] = benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThinkPositionsPerSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PerftGenerationsPerSecond(benchmark::State& state) {
    UseEngineBackend();
    const char* fen = Middlegames[state.range(0)];
    long long calls = 0;
    for (auto _ : state) calls += PerftCalls(fen);
    state.counters["calls/s"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftGenerationsPerSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both on the same position in one run, with the ratio that should stay at 0.9 or above.
void BM_ThinkRateOverPerftRate(benchmark::State& state) {
    UseEngineBackend();
    const char* fen = Middlegames[state.range(0)];
    double thinkSeconds = 0, perftSeconds = 0;
    long long positions = 0, calls = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        positions += ThinkPositions(fen);
        auto t1 = Clock::now();
        calls += PerftCalls(fen);
        auto t2 = Clock::now();
        thinkSeconds += std::chrono::duration<double>(t1 - t0).count();
        perftSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double thinkRate = positions / thinkSeconds, perftRate = calls / perftSeconds;
    state.counters["think/s"] = thinkRate;
    state.counters["perft/s"] = perftRate;
    state.counters["ratio"] = thinkRate / perftRate;
}
BENCHMARK(BM_ThinkRateOverPerftRate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Think with Level L in a quiet position, on the real clock: it should return within L + 0.05 s.
void BM_ThinkTimeAtLevel(benchmark::State& state) {
    UseEngineBackend();
    const double level = static_cast<double>(state.range(0));
    double worst = 0, total = 0;
    int runs = 0;
    for (auto _ : state) {
        const bool white = Install("r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4");
        Engine.Level = level;
        Engine.ExtendedTime = false;
        Engine.MateDepth = 0;
        const auto t0 = std::chrono::steady_clock::now();
        Move move;
        int16_t score;
        Think(white, Game.MoveNumber, move, score);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, seconds);
        total += seconds;
        ++runs;
    }
    state.counters["mean_s"] = total / runs;
    state.counters["worst_over_level_s"] = worst - level;
}
BENCHMARK(BM_ThinkTimeAtLevel)->Arg(1)->Arg(2)->Arg(5)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
