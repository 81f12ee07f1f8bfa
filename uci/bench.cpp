// bench: fixed searches and perft counts, the same on every run, with their speeds.
#include <algorithm>
#include <cmath>

#include "rules/settings.h"
#include "platform/platform.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

namespace {

struct BenchSearch {
    const char* Fen;
    int Depth;
};

struct BenchPerft {
    const char* Fen;
    int Depth;
};

// Opening, middlegame and endgame positions, both sides to move, a pawn ending, a mate in one.
constexpr BenchSearch BenchSearches[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7},
    {"rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", 6},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 6},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 6},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 7},
    {"8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1", 11},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 5},
};

constexpr BenchPerft BenchPerfts[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5},
};

double ClockSeconds() {
    TimeOfDay now = GetTime();
    return now.Hour * 3600.0 + now.Minute * 60.0 + now.Second + now.Hundredths / 100.0;
}

double SecondsSince(double start) {
    double seconds = ClockSeconds() - start;
    return seconds < 0 ? seconds + 24 * 3600.0 : seconds;   // one midnight crossing
}

long long PositionsCounted() { return static_cast<long long>(Srch.NodeCount) + Srch.NodeBatch; }

long long Rate(long long count, double seconds) {
    return static_cast<long long>(static_cast<double>(count) / std::max(seconds, 0.01));
}

int Capped(int depth, int cap) { return cap > 0 ? std::min(depth, cap) : depth; }

void SetBenchPosition(const char* fen) { CommandPosition(SplitTokens(std::string("position fen ") + fen)); }

// The game the GUI had set up before the bench, put back afterwards.
struct SavedLine {
    UciLine Line;
    bool InBook, ExtendedTime;
};

void RestoreLine(const SavedLine& saved) {
    std::string command = "position ";
    command += saved.Line.Base == "startpos" ? "startpos" : "fen " + saved.Line.Base;
    if (!saved.Line.Moves.empty()) command += " moves";
    for (const std::string& move : saved.Line.Moves) command += " " + move;
    CommandPosition(SplitTokens(command));
    Game.InBook = saved.InBook;
    Game.ExtendedTime = saved.ExtendedTime;
}

}  // namespace

void RunBench() {
    SavedLine saved{Uci.Line, Game.InBook, Game.ExtendedTime};
    long long searchPositions = 0;
    double searchSeconds = 0;
    int number = 0;
    for (const BenchSearch& bench : BenchSearches) {
        if (CountStopped()) break;
        Send("position " + std::to_string(++number) + ": " + bench.Fen);
        SetBenchPosition(bench.Fen);
        Game.ExtendedTime = false;
        Srch.NodeBatch = 0;               // the same count on every run
        GoLimits limits;
        limits.Depth = Capped(bench.Depth, Uci.Caps.MaxSearchDepth);
        double start = ClockSeconds();
        std::string move = ThinkMove(limits);
        searchSeconds += SecondsSince(start);
        searchPositions += PositionsCounted();
        Send("bestmove " + move);
    }

    long long leaves = 0, generations = 0;
    double perftSeconds = 0;
    for (const BenchPerft& bench : BenchPerfts) {
        if (CountStopped()) break;
        int depth = Capped(bench.Depth, Uci.Caps.MaxPerftDepth);
        Send("perft " + std::to_string(depth) + ": " + bench.Fen);
        SetBenchPosition(bench.Fen);
        long long before = PositionsCounted();
        double start = ClockSeconds();
        // Listed leaves: this count measures GenerateMoves calls.
        long long count = static_cast<long long>(RunPerft(depth, false, true));
        perftSeconds += SecondsSince(start);
        generations += PositionsCounted() - before;
        leaves += count;
        Send("perft nodes: " + std::to_string(count));
    }
    RestoreLine(saved);

    Send("");
    Send("search: " + std::to_string(searchPositions) + " positions in " +
         std::to_string(std::llround(searchSeconds * 1000)) + " ms; perft: " + std::to_string(leaves) +
         " nodes, " + std::to_string(generations) + " GenerateMoves calls in " +
         std::to_string(std::llround(perftSeconds * 1000)) + " ms");
    Send("positions/second (search): " + std::to_string(Rate(searchPositions, searchSeconds)) +
         "   GenerateMoves calls/second (perft): " + std::to_string(Rate(generations, perftSeconds)));
    Send("Nodes searched: " + std::to_string(searchPositions));
    Send("Nodes/second: " + std::to_string(Rate(searchPositions, searchSeconds)));
}

}  // namespace zamu
