// bench: a fixed-depth signature of the search and the generator's speed on the same
// positions.  Every position is searched by the think driver to a fixed depth with no time
// rule able to end it (the Level of a depth-bounded go), so the total of positions is the
// same on every run and changes with any change to what the search does; then a perft of the
// same position counts the generator's calls alone.  The two rates and their ratio say how
// much the search's own work costs beside the generation of its positions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "control/game_state.h"
#include "platform/clock.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

namespace {

struct BenchPosition {
    const char* Fen;
    int SearchDepth;   // the last normal-phase iteration
    int PerftDepth;
};

// Openings, middlegames with both sides to move, endings (rooks, pawns, a lone king to
// drive into the corner, pawns about to promote), checks, and a mate in one.
// The perft depths give about as many generator calls per position as the search makes, so
// that both rates weigh the positions alike.
constexpr BenchPosition BenchPositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 7, 5},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 7, 5},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6, 4},
    {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9", 6, 4},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 6, 4},
    {"r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PNBPN2/PBQ2PPP/R4RK1 b - - 0 11", 7, 5},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8, 6},
    {"8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1", 12, 8},
    {"2r3k1/5pp1/p3p2p/1p1rP3/3R4/P4N1P/1P3PP1/3R2K1 b - - 0 30", 8, 5},
    {"8/1P3k2/8/3K4/8/8/5p2/8 w - - 0 60", 9, 7},
    {"8/8/8/4k3/8/8/8/3QK3 w - - 0 50", 8, 6},
    {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 5, 4},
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

std::string Milliseconds(double seconds) { return std::to_string(std::llround(seconds * 1000)); }

int Capped(int depth, int cap) { return cap > 0 ? std::min(depth, cap) : depth; }

void SetBenchPosition(const char* fen) { CommandPosition(SplitTokens(std::string("position fen ") + fen)); }

// The game the GUI had set up before the bench, put back afterwards.
struct SavedLine {
    UciLine Line;
    bool InBook, ExtendedTime;
    double Level;
    int16_t MateDepth;
};

void RestoreLine(const SavedLine& saved) {
    std::string command = "position ";
    command += saved.Line.Base == "startpos" ? "startpos" : "fen " + saved.Line.Base;
    if (!saved.Line.Moves.empty()) command += " moves";
    for (const std::string& move : saved.Line.Moves) command += " " + move;
    CommandPosition(SplitTokens(command));
    Engine.InBook = saved.InBook;
    Engine.ExtendedTime = saved.ExtendedTime;
    Engine.Level = saved.Level;
    Engine.MateDepth = saved.MateDepth;
}

int BenchDepth = 0;
void StopAtBenchDepth() {
    if (Srch.CompletedDepth >= BenchDepth) Srch.StopSearch = true;
}

// The think driver to a fixed depth, without the book and without any time limit (unless
// the caps of a quick run ask for Level 0 and a deadline).
std::string SearchToDepth(int depth) {
    const bool white = Pos.SideToMove;
    Engine.Level = Uci.Caps.Quick ? 0.0 : MaxLevel;
    Engine.MateDepth = 0;
    Engine.ExtendedTime = false;
    Srch.Deadline = Uci.Caps.MaxSeconds;
    Srch.NodeBatch = 0;               // the same count on every run
    Srch.NodeCount = 0;
    BenchDepth = depth;
    void (*report)() = Srch.IterationDone;
    Srch.IterationDone = StopAtBenchDepth;
    Move best;
    int16_t score = 0;
    Think(white, Game.MoveNumber, best, score);
    Srch.IterationDone = report;
    Srch.Deadline = 0.0;
    if (best.From == 0) return "0000";
    return UciMoveText(best.From, best.To);
}

}  // namespace

void RunBench() {
    SavedLine saved{Uci.Line, Engine.InBook, Engine.ExtendedTime, Engine.Level, Engine.MateDepth};
    long long searchPositions = 0, generations = 0, leaves = 0;
    double searchSeconds = 0, perftSeconds = 0;
    int number = 0;
    for (const BenchPosition& bench : BenchPositions) {
        if (CountStopped()) break;
        Send("position " + std::to_string(++number) + ": " + bench.Fen);
        SetBenchPosition(bench.Fen);
        const int depth = Capped(bench.SearchDepth, Uci.Caps.MaxSearchDepth);
        double start = ClockSeconds();
        const std::string move = SearchToDepth(depth);
        const double seconds = SecondsSince(start);
        searchSeconds += seconds;
        searchPositions += PositionsCounted();
        Send("search depth " + std::to_string(depth) + ": " + std::to_string(PositionsCounted()) +
             " positions in " + Milliseconds(seconds) + " ms, bestmove " + move);
        if (CountStopped()) break;

        SetBenchPosition(bench.Fen);
        const int perftDepth = Capped(bench.PerftDepth, Uci.Caps.MaxPerftDepth);
        Srch.NodeCount = 0;
        Srch.NodeBatch = 0;
        start = ClockSeconds();
        // Listed leaves: this count measures GenerateMoves calls.
        const long long count = static_cast<long long>(RunPerft(perftDepth, false, true));
        const double perft = SecondsSince(start);
        perftSeconds += perft;
        generations += PositionsCounted();
        leaves += count;
        Send("perft depth " + std::to_string(perftDepth) + ": " + std::to_string(count) + " nodes, " +
             std::to_string(PositionsCounted()) + " GenerateMoves calls in " + Milliseconds(perft) + " ms");
    }
    RestoreLine(saved);

    const long long searchRate = Rate(searchPositions, searchSeconds);
    const long long perftRate = Rate(generations, perftSeconds);
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.3f", perftRate > 0 ? static_cast<double>(searchRate) / perftRate : 0.0);
    Send("");
    Send("search: " + std::to_string(searchPositions) + " positions in " + Milliseconds(searchSeconds) +
         " ms; perft: " + std::to_string(leaves) + " nodes, " + std::to_string(generations) +
         " GenerateMoves calls in " + Milliseconds(perftSeconds) + " ms");
    Send("positions/second (search): " + std::to_string(searchRate) +
         "   GenerateMoves calls/second (perft): " + std::to_string(perftRate) + "   ratio: " + ratio);
    Send("Nodes searched: " + std::to_string(searchPositions));
    Send("Nodes/second: " + std::to_string(searchRate));
}

}  // namespace zamu
