// --resume: a game of the PGN file continued as if it had never been interrupted.
#include "control/resume.h"

#include "control/apply.h"
#include "control/gamelog.h"
#include "control/pgn_read.h"
#include "control/program.h"
#include "control/game_state.h"
#include "platform/files.h"
#include "platform/program_name.h"
#include "platform/shared_file.h"
#include "rules/fen.h"
#include "rules/movegen.h"

namespace zamu {

namespace {

constexpr const char* ComputerName = ProgramName;
constexpr const char* HumanName = "Human";

// "12." before a move of White, "12..." before a move of Black.
std::string MoveLabel(int number, bool white) { return std::to_string(number) + (white ? "." : "..."); }

// The start position of the game on the board: its FEN, or the initial position.  False with
// the reason for a FEN that this program cannot play from.
bool InstallStart(const ReadPgnGame& game, FenPosition& fen, bool& fromFen, std::string& why) {
    const std::string text = TagValue(game, "FEN");
    fromFen = false;
    if (text.empty()) {
        SetInitialPosition();
        ParseFen(SplitFenFields(StartFen), fen);
        return true;
    }
    why = ParseFen(SplitFenFields(text), fen);
    if (!why.empty()) return false;
    InstallFen(fen);
    if (InCheck(!fen.WhiteToMove)) {
        why = "the side not to move is in check";
        return false;
    }
    // The initial position written as a FEN is still a game from the start, with the book.
    fromFen = !(IsStartPosition(fen) && fen.FullMoveNumber == 1);
    if (!fromFen) SetInitialPosition();
    return true;
}

// Plays the game's moves on the board; the squares of each, or the first one that is not legal.
std::string CheckMoves(const ReadPgnGame& game, const FenPosition& start, ResumedGame& resumed) {
    bool white = start.WhiteToMove;
    int number = start.FullMoveNumber;
    for (const std::string& san : game.Moves) {
        Square from = 0, to = 0;
        const std::string why = FindSanMove(san, LegalMovesAside(white), from, to);
        if (!why.empty()) return "move " + MoveLabel(number, white) + " " + san + ": " + why;
        ReplayGameMove(from, to);
        resumed.Moves.emplace_back(from, to);
        if (!white) ++number;
        white = !white;
    }
    return "";
}

}  // namespace

std::string PlayGameMoves(const ReadPgnGame& game, ResumedGame& resumed, FenPosition& start, bool& fromFen) {
    std::string why;
    if (!InstallStart(game, start, fromFen, why)) return why;
    return CheckMoves(game, start, resumed);
}

namespace {

int LastUnfinishedGame(const std::vector<ReadPgnGame>& games) {
    for (size_t i = games.size(); i-- > 0;)
        if (GameResult(games[i]) == "*") return static_cast<int>(i);
    return -1;
}

}  // namespace

int PrepareResume(const std::string& pgnName) {
    std::string text, reason;
    if (!ReadWholeFile(pgnName, text, reason)) {
        Log.Resume.Note = "zamu: --resume: PGN file " + pgnName + ": " + reason + "; a new game starts";
        return -1;
    }
    return PrepareResumeFromText(pgnName, text);
}

int PrepareResumeFromText(const std::string& pgnName, const std::string& text) {
    const std::vector<ReadPgnGame> games = ReadPgnGames(text);
    const int index = LastUnfinishedGame(games);
    if (index < 0) {
        Log.Resume.Note = "zamu: --resume: PGN file " + pgnName + " holds no unfinished game; a new game starts";
        return -1;
    }
    const ReadPgnGame& game = games[static_cast<size_t>(index)];
    ResumedGame resumed;
    FenPosition start;
    bool fromFen = false;
    const std::string why = PlayGameMoves(game, resumed, start, fromFen);
    ResetPositionState();
    ResetGameState();
    if (!why.empty()) {
        ReportProblem("zamu: --resume: PGN file " + pgnName + ": game " + std::to_string(index + 1) + ": " + why);
        return 2;
    }
    for (const PgnTag& tag : game.Tags)
        if (tag.Name != "Result" && tag.Name != "SetUp" && tag.Name != "FEN") resumed.Tags.push_back(tag);
    resumed.WhiteByComputer = TagValue(game, "White") == ComputerName;
    resumed.BlackByComputer = TagValue(game, "Black") == ComputerName;
    resumed.WhiteHuman = TagValue(game, "White") == HumanName;
    resumed.BlackHuman = TagValue(game, "Black") == HumanName;
    resumed.Begin = static_cast<int64_t>(game.Begin);
    resumed.Bytes = text.substr(game.Begin, game.End - game.Begin);
    resumed.Pending = true;
    Log.Resume = std::move(resumed);
    if (fromFen) {
        // Set up as --fen sets it up, with its counters in the PGN file.
        Log.GivenPending = true;
        Log.Given = start;
        Log.GivenMateDepth = 0;
    }
    return -1;
}

void ReportResumeNote() {
    if (Log.Resume.Note.empty()) return;
    ReportProblem(Log.Resume.Note);
    Log.Resume.Note.clear();
}

void ReplayResumedGame() {
    ResumedGame& resumed = Log.Resume;
    if (!resumed.Pending) return;
    resumed.Pending = false;
    Log.KeptTags = resumed.Tags;
    // Each move as the game loop plays a turn: the move number counted in before White's
    // move, the move listed in its mover's column and credited to who played that colour.
    Log.PgnHeld = true;
    for (const auto& [from, to] : resumed.Moves) {
        const bool white = Pos.SideToMove;
        if (white) ++Game.MoveNumber;
        const bool byComputer = white ? resumed.WhiteByComputer : resumed.BlackByComputer;
        Game.HumanSide = byComputer ? !white : white;
        ApplyGameMove(from, to, white);
        Pos.SideToMove = !white;
    }
    Log.PgnHeld = false;
    SharedFileAdopt(Log.Pgn, resumed.Begin, resumed.Bytes);
    // Two people played it when the file names a person for both sides.
    Game.TwoPlayer = resumed.WhiteHuman && resumed.BlackHuman;
    Game.HumanSide = Pos.SideToMove;
    RedrawBoard();
    RedrawMoveList();
    // A game that the file left unfinished at its mate or stalemate ends now, with its result.
    GenerateMoves(Pos.SideToMove, 1);
    if (Pos.MoveList[1].Count < 1) {
        WritePgnGame();
        EndOfGameTest();
    }
}

}  // namespace zamu
