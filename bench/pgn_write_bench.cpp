// What writing a move to the PGN file costs when the file is large: a 10 MB file of earlier
// games, and the game after it written version by version as the game does.
//
//   zamu-bench --benchmark_filter=Pgn
//
// PgnMoveOn10MBFile is the usual move (one small write in place, under the lock);
// PgnRewriteOn10MBFile is the rare change that cannot be one write within a page (the result
// tag at the end of a game, a move whose text crosses a page), which writes the file anew.
// The file lies in $TMPDIR (default /tmp): run it on the disk the games are kept on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shared_file.h"

namespace {

using namespace zamu;
namespace fs = std::filesystem;

constexpr size_t FileBytes = 10 * 1000 * 1000;

fs::path BenchFile() {
    const char* folder = std::getenv("TMPDIR");
    return fs::path(folder && *folder ? folder : "/tmp") / "zamu-pgn-bench.pgn";
}

void WriteEarlierGames(const fs::path& path) {
    const std::string game =
        "[Event \"ZAMU game\"]\n[Site \"host\"]\n[Date \"2027.01.01\"]\n[Round \"1\"]\n[White \"Human\"]\n"
        "[Black \"ZAMU 4\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t written = 0; written < FileBytes; written += game.size()) out << game;
}

// The versions of a game of 60 moves, one per ply.
std::vector<std::string> GameVersions(const std::string& result, size_t tagBytes = 0) {
    const std::string header = "[Event \"ZAMU game\"]\n[Result \"" + result + "\"]\n[Annotator \"" +
                               std::string(tagBytes, 'a') + "\"]\n\n";
    std::vector<std::string> versions;
    std::string moves;
    for (int ply = 0; ply < 120; ++ply) {
        if (ply % 2 == 0) moves += std::to_string(ply / 2 + 1) + ". ";
        moves += ply % 2 == 0 ? "Nf3 " : "Nf6 ";
        versions.push_back(header + moves + result + "\n\n");
    }
    return versions;
}

void PgnMoveOn10MBFile(benchmark::State& state) {
    const fs::path path = BenchFile();
    WriteEarlierGames(path);
    SharedFile file;
    if (!SharedFileOpen(file, path.string())) return state.SkipWithError(file.Failure.c_str());
    const std::vector<std::string> versions = GameVersions("*");
    size_t next = 0;
    for (auto _ : state) {
        if (next == versions.size()) {
            SharedFileNewBlock(file);   // the next game
            next = 0;
        }
        if (!SharedFilePut(file, versions[next++])) return state.SkipWithError(file.Failure.c_str());
    }
    SharedFileClose(file);
    fs::remove(path);
}
BENCHMARK(PgnMoveOn10MBFile)->Unit(benchmark::kMicrosecond);

void PgnRewriteOn10MBFile(benchmark::State& state) {
    const fs::path path = BenchFile();
    WriteEarlierGames(path);
    SharedFile file;
    if (!SharedFileOpen(file, path.string())) return state.SkipWithError(file.Failure.c_str());
    // A header longer than a page, so that the change always spans two pages.
    const std::string unfinished = GameVersions("*", 4096).back(), finished = GameVersions("1-0", 4096).back();
    bool ended = false;
    for (auto _ : state) {
        ended = !ended;
        if (!SharedFilePut(file, ended ? finished : unfinished)) return state.SkipWithError(file.Failure.c_str());
    }
    SharedFileClose(file);
    fs::remove(path);
}
BENCHMARK(PgnRewriteOn10MBFile)->Unit(benchmark::kMillisecond);

}  // namespace
