// Speed of the move generator, the engine's inner loop: single generations in a few typical
// positions and move-sequence counts from the initial position.
//
//   zamu-bench --benchmark_filter=Perft
//
// For a yardstick, time another engine's `go perft 6` from the start (119060324 sequences of
// six plies) and `go perft 5` from the second position below on the same machine in the same
// session, the two programs taking turns.  The counts with listed leaves time GenerateMoves
// itself, as the search uses it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend.h"
#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "search/search.h"

namespace {

using namespace zamu;

// The generator's time poll reads the clock: give it the engine's backend.
void PrepareEngine() {
    if (!HasBackend()) SetBackend(MakeEngineBackend());
    ResetPositionState();
    ResetSearchState();
    SetInitialPosition();
}

// Plays moves given as "e2e4 e7e5 ..." from the initial position as game moves at ply 1.
bool PlayFromStart(const std::string& moves) {
    PrepareEngine();
    bool white = true;
    for (size_t i = 0; i + 4 <= moves.size(); i += 5) {
        const Square from = SquareOf(moves[i] - 'a' + 1, moves[i + 1] - '0');
        const Square to = SquareOf(moves[i + 2] - 'a' + 1, moves[i + 3] - '0');
        GenerateMoves(white, 1);
        bool legal = false;
        for (int k = 1; k <= Pos.MoveList[1].Count; ++k) {
            legal |= Pos.MoveList[1].Moves[k].From == from && Pos.MoveList[1].Moves[k].To == to;
        }
        if (!legal) return false;
        GameMoveUndo undo;
        MakeGameMove(from, to, 1, undo);
        Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
        white = !white;
    }
    Pos.SideToMove = white;
    return true;
}

struct BenchPosition {
    const char* Name;
    const char* Moves;
};

const BenchPosition Positions[] = {
    {"initial", ""},
    {"italian", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 e1g1 d7d6 c2c3 e8g8"},
    {"open", "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 g8f6 g1f3 c8f5 f1c4 e7e6 c1d2 c7c6 d1e2 f8b4"},
    {"ending", "e2e4 e7e5 d2d4 e5d4 d1d4 b8c6 d4e3 g8f6 b1c3 f8b4 c1d2 e8g8 e1c1 f8e8 e3g3 f6e4"},
};

void BM_GenerateMoves(benchmark::State& state) {
    const BenchPosition& position = Positions[state.range(0)];
    if (!PlayFromStart(position.Moves)) {
        state.SkipWithError("the bench line is not legal");
        return;
    }
    state.SetLabel(position.Name);
    const bool white = Pos.SideToMove;
    int64_t moves = 0;
    for (auto _ : state) {
        GenerateMoves(white, 1);
        moves += Pos.MoveList[1].Count;
        benchmark::DoNotOptimize(Pos.MoveList[1].Moves[1]);
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateMoves)->DenseRange(0, 3);

void BM_PerftFromStart(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    PrepareEngine();
    uint64_t total = 0;
    for (auto _ : state) total += Perft(true, depth, 1);
    state.counters["sequences/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftFromStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftFromStart)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

// The position with castling on both sides, pins, en passant and promotions.
constexpr const char* KiwipeteFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void BM_PerftKiwipete(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    PrepareEngine();
    FenPosition fen;
    if (!ParseFen(SplitFenFields(KiwipeteFen), fen).empty()) {
        state.SkipWithError("the position does not load");
        return;
    }
    InstallFen(fen);
    uint64_t total = 0;
    for (auto _ : state) total += Perft(true, depth, 1);
    state.counters["sequences/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftKiwipete)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftKiwipete)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// Perft with every last ply listed by GenerateMoves, as bench's GenerateMoves rate counts.
void BM_PerftListedLeaves(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    PrepareEngine();
    PerftOptions options;
    options.ListLeaves = true;
    uint64_t total = 0;
    for (auto _ : state) total += Perft(true, depth, 1, options);
    state.counters["sequences/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftListedLeaves)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
