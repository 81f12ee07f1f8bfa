// libFuzzer target over the PGN reader that --resume uses: each input is a PGN file; every game
// of it is read, and each of its first games is played on the board move by move as --resume
// plays the game it continues.
#include <cstddef>
#include <cstdint>
#include <string>

#include "control/pgn_read.h"
#include "control/resume.h"
#include "control/state.h"
#include "rules/position.h"

namespace {

constexpr size_t MaxGamesPlayed = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zamu;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ReadPgnGame> games = ReadPgnGames(text);
    size_t previousEnd = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const ReadPgnGame& game = games[i];
        // The games lie in order, each within the text.
        if (game.Begin < previousEnd || game.End < game.Begin || game.End > text.size()) __builtin_trap();
        previousEnd = game.End;
        (void)GameResult(game);
        if (i >= MaxGamesPlayed) continue;
        ResetAllState();
        ResumedGame resumed;
        FenPosition start;
        bool fromFen = false;
        const std::string why = PlayGameMoves(game, resumed, start, fromFen);
        if (why.empty() && resumed.Moves.size() != game.Moves.size()) __builtin_trap();
    }
    ResetAllState();
    return 0;
}
