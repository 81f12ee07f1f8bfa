// The game as the GUI sets it: ucinewgame and position.
#include <memory>

#include "book/book.h"
#include "rules/engine_settings.h"
#include "control/game_state.h"
#include "rules/movegen.h"
#include "search/search.h"
#include "uci/uci.h"

namespace zamu {

namespace {

// What a position command may change, kept so that a bad one can be taken back whole.
struct SavedGame {
    PositionTables Position;
    int16_t MoveNumber = 0;
    std::string MoveText;
    bool HumanSide = true;
};

std::unique_ptr<SavedGame> SaveGame() {
    auto saved = std::make_unique<SavedGame>();
    saved->Position = Pos;
    saved->MoveNumber = Game.MoveNumber;
    saved->MoveText = Game.MoveText;
    saved->HumanSide = Game.HumanSide;
    return saved;
}

void RestoreGame(const SavedGame& saved) {
    Pos = saved.Position;
    Game.MoveNumber = saved.MoveNumber;
    Game.MoveText = saved.MoveText;
    Game.HumanSide = saved.HumanSide;
}

// The same game goes on when the new line has the same start and extends the last one;
// otherwise the GUI has begun another game without saying so.
bool ContinuesLine(const UciLine& previous, const UciLine& next) {
    if (previous.Base != next.Base || previous.Moves.size() > next.Moves.size()) return false;
    for (size_t i = 0; i < previous.Moves.size(); ++i)
        if (previous.Moves[i] != next.Moves[i]) return false;
    return true;
}

void BeginGameState() {
    Engine.ExtendedTime = false;
    Engine.MateDepth = 0;
    Engine.BookOn = Uci.Options.OwnBook;
    ShuffleBook();
    Engine.InBook = true;
}

// Reads "startpos" or "fen <fields>" from tokens[at]; moves `at` past it.
std::string ReadBase(const std::vector<std::string>& tokens, size_t& at, FenPosition& fen,
                     std::string& base) {
    if (at < tokens.size() && tokens[at] == "startpos") {
        ++at;
        base = "startpos";
        return ParseFen(SplitTokens(StartFen), fen);
    }
    if (at >= tokens.size() || tokens[at] != "fen") return "position needs startpos or fen";
    std::vector<std::string> fields;
    for (++at; at < tokens.size() && tokens[at] != "moves"; ++at) fields.push_back(tokens[at]);
    if (fields.size() > 6) return "bad FEN: too many fields";
    base.clear();
    for (const std::string& field : fields) {
        if (!base.empty()) base += ' ';
        base += field;
    }
    std::string why = ParseFen(fields, fen);
    return why.empty() ? why : "bad FEN: " + why;
}

// Plays the moves of the line from the installed start; the reason of the first failure.
std::string PlayLine(UciLine& line) {
    if (InCheck(!Pos.SideToMove)) return "bad FEN: the side not to move is in check";
    for (const std::string& text : line.Moves) {
        UciMove move;
        if (std::string why = ParseLegalMove(text, move); !why.empty()) return why;
        if (!PlayUciMove(move, line.Underpromoted)) return "too many moves";
    }
    return "";
}

}  // namespace

void NewEngineGame() {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    Srch.StatusText.assign(1, ' ');   // as a new game leaves it
    Srch.MaterialBalance = 0;
    Game.HumanSide = true;
    Game.Autoplay = false;
    Game.TwoPlayer = false;
    Engine.RandomChess = false;
    Engine.Varying = false;
    Game.MoveNumber = 1;      // White's first turn
    Game.MoveText.clear();
    BeginGameState();
    Uci.Line = UciLine{};
}

void CommandPosition(const std::vector<std::string>& tokens) {
    size_t at = 1;
    FenPosition fen;
    UciLine line;
    if (std::string why = ReadBase(tokens, at, fen, line.Base); !why.empty()) {
        SendInfoString(why);
        return;
    }
    if (at < tokens.size()) {
        if (tokens[at] != "moves") {
            SendInfoString("position: expected moves, not " + Shown(tokens[at]));
            return;
        }
        line.Moves.assign(tokens.begin() + static_cast<long>(at) + 1, tokens.end());
    }
    line.FromStart = IsStartPosition(fen);

    std::unique_ptr<SavedGame> saved = SaveGame();
    InstallFen(fen);
    Game.MoveNumber = static_cast<int16_t>(fen.FullMoveNumber);
    Game.MoveText.clear();
    if (std::string why = PlayLine(line); !why.empty()) {
        RestoreGame(*saved);
        SendInfoString(why + "; the position stays as it was");
        return;
    }
    if (!ContinuesLine(Uci.Line, line)) BeginGameState();
    Uci.Line = std::move(line);
}

}  // namespace zamu
