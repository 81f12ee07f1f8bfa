// The game's log of itself: the start position and every move, for take-back and the PGN file.
#include "control/gamelog.h"

#include <algorithm>

#include "control/apply.h"
#include "control/game_state.h"
#include "control/options.h"
#include "control/pgn.h"
#include "control/record.h"
#include "display/board.h"
#include "platform/files.h"
#include "platform/program_name.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/search.h"

namespace zamu {

GameLogState Log;

namespace {

constexpr const char* ComputerName = ProgramName;
constexpr const char* HumanName = "Human";

// A generation for the record's sake counts no positions, so the think display and the
// time poll see exactly what they would without it.
void GenerateWithoutPoll(bool white) {
    const int16_t batch = Srch.NodeBatch;
    Srch.NodeBatch = 0;
    GenerateMoves(white, 1);
    Srch.NodeBatch = batch;
}


std::string KeptTag(const char* name) {
    for (const PgnTag& tag : Log.KeptTags)
        if (tag.Name == name) return tag.Value;
    return "";
}

// A resumed game keeps the file's tags; the result, the set-up and the moves are the game's.
void KeepFileTags(PgnGame& game) {
    for (const PgnTag& tag : Log.KeptTags) {
        if (tag.Name == "Event") game.Event = tag.Value;
        else if (tag.Name == "Site") game.Site = tag.Value;
        else if (tag.Name == "Date") game.Date = tag.Value;
        else if (tag.Name == "Round") game.RoundText = tag.Value;
        else if (tag.Name == "White") game.White = tag.Value;
        else if (tag.Name == "Black") game.Black = tag.Value;
        else if (tag.Name != "Result" && tag.Name != "SetUp" && tag.Name != "FEN")
            game.MoreTags.emplace_back(tag.Name, tag.Value);
    }
}

void GiveUpPgn(const std::string& reason) {
    ReportProblem("zamu: PGN file " + Log.PgnName + ": " + reason);
    SharedFileClose(Log.Pgn);
}

void OpenPgnOnce() {
    if (Log.PgnOpened) return;
    Log.PgnOpened = true;
    Log.PgnName = ProgramOptions.PgnFile;
    if (Log.PgnName.empty()) return;
    if (!SharedFileOpen(Log.Pgn, Log.PgnName)) GiveUpPgn(Log.Pgn.Failure);
}

// Who played a colour is who made its first move; before that, who plays it now.  A resumed
// game keeps the names the file gives.
std::string PlayerName(bool white) {
    if (std::string kept = KeptTag(white ? "White" : "Black"); !kept.empty()) return kept;
    for (const LoggedMove& move : Log.Moves)
        if (move.WhiteMoved == white) return move.ByComputer ? ComputerName : HumanName;
    if (Game.Autoplay) return ComputerName;
    if (Game.TwoPlayer) return HumanName;
    return white == Game.HumanSide ? HumanName : ComputerName;
}

std::string Result() {
    if (Log.Moves.empty()) return "*";
    const LoggedMove& last = Log.Moves.back();
    if (last.Outcome > 0) return last.WhiteMoved ? "1-0" : "0-1";
    if (last.Outcome < 0) return "1/2-1/2";
    return "*";
}

// Standard chess: one king of each colour, no pawn on the first or last rank, and the side
// that has just moved not in check.
bool IsLegalChessStart() {
    FenPosition probe;
    if (!ParseFen(SplitFenFields(CurrentFen(Pos.SideToMove, 1)), probe).empty()) return false;
    // The check test looks at the king squares, which the set-up leaves where a king was
    // placed last: look at the one king of each colour there is, then put them back.
    const Square white = Pos.WhiteKingSquare, black = Pos.BlackKingSquare;
    for (Square sq = 22; sq <= 99; ++sq) {
        if (Pos.GameBoard[sq] == King) Pos.WhiteKingSquare = sq;
        if (Pos.GameBoard[sq] == -King) Pos.BlackKingSquare = sq;
    }
    const bool legal = !InCheck(!Pos.SideToMove);
    Pos.WhiteKingSquare = white;
    Pos.BlackKingSquare = black;
    return legal;
}

GameValues CurrentGameValues() {
    return GameValues{Engine.InBook, Srch.MaterialBalance, Engine.ExtendedTime, Engine.MateDepth};
}

void RestoreGameValues(const GameValues& values) {
    Engine.InBook = values.InBook;
    Srch.MaterialBalance = values.MaterialBalance;
    Engine.ExtendedTime = values.ExtendedTime;
    Engine.MateDepth = values.MateDepth;
}

void CaptureStart() {
    StartPosition& start = Log.Start;
    start.Tables = Pos;
    start.Values = CurrentGameValues();
    // The game loop counts White's turn in before White moves.
    start.FirstMoveNumber = std::max<int>(Pos.SideToMove ? Game.MoveNumber + 1 : Game.MoveNumber, 1);
    // A --fen keeps its counters in the PGN file; the record numbers the game from 1.
    const bool given = Log.GivenInUse;
    Log.GivenInUse = false;
    start.PgnFirstMoveNumber = given ? Log.Given.FullMoveNumber : start.FirstMoveNumber;
    start.Fen = CurrentFen(Pos.SideToMove, start.PgnFirstMoveNumber, given ? Log.Given.HalfMoveClock : 0);
    if (start.Fen == StartFen) start.Fen.clear();
    start.LegalChess = IsLegalChessStart();
}

}  // namespace

PlyMoveList LegalMovesAside(bool white) {
    const PlyMoveList saved = Pos.MoveList[1];
    GenerateWithoutPoll(white);
    const PlyMoveList legal = Pos.MoveList[1];
    Pos.MoveList[1] = saved;
    return legal;
}

void RedrawBoard() {
    for (int rank = 8; rank >= 1; --rank)
        for (int file = 1; file <= 8; ++file) DrawPieceOnSquare(SquareOf(file, rank));
}

// The list as playing the kept moves leaves it: from the last move that cleared it on.
void RedrawMoveList() {
    ClearMoveList();
    size_t first = 0;
    for (size_t i = 0; i < Log.Moves.size(); ++i) {
        const LoggedMove& move = Log.Moves[i];
        if (ListRestartsWith(move.MoveNumber, move.WhiteColumn)) first = i;
    }
    for (size_t i = first; i < Log.Moves.size(); ++i) {
        const LoggedMove& move = Log.Moves[i];
        ListMove(move.Line, move.WhiteColumn, move.MoveNumber);
    }
    SetTextStyle(1);
}

// Our block of the file is the game as it stands; with no move it is no block at all.
void WritePgnGame() {
    if (!SharedFileIsOpen(Log.Pgn) || Log.PgnHeld || !Log.Start.LegalChess) return;
    const std::string text = Log.Moves.empty() ? std::string() : CurrentPgnText();
    if (!SharedFilePut(Log.Pgn, text)) GiveUpPgn(Log.Pgn.Failure);
}

void ResetGameLogState() {
    SharedFileClose(Log.Pgn);
    Log = GameLogState{};
}

int AcceptGivenPosition(const std::string& fen, int mateDepth) {
    if (fen.empty()) return -1;
    FenPosition parsed;
    std::string why = ParseFen(SplitFenFields(fen), parsed);
    if (why.empty()) {
        // The side that has just moved cannot still stand in check.
        InstallFen(parsed);
        if (InCheck(!parsed.WhiteToMove)) why = "the side not to move is in check";
        ResetPositionState();
    }
    if (!why.empty()) {
        ReportProblem("zamu: --fen: " + why);
        return 2;
    }
    Log.GivenPending = true;
    Log.Given = parsed;
    Log.GivenMateDepth = mateDepth;
    return -1;
}

void BeginGameLog() {
    OpenPgnOnce();
    Log.Active = true;
    ++Log.Round;
    Log.Date = TodayDate();
    Log.Moves.clear();
    Log.KeptTags.clear();
    SharedFileNewBlock(Log.Pgn);
    CaptureStart();
    if (!Log.Start.LegalChess && SharedFileIsOpen(Log.Pgn))
        ReportProblem("zamu: PGN file " + Log.PgnName + ": game " + std::to_string(Log.Round) +
                      " starts from a position that is not legal chess; it is in the record file only");
}

void NoteMoveBefore(Square from, Square to, bool whiteColumn) {
    if (!Log.Active) return;
    LoggedMove& move = Log.Pending;
    move = LoggedMove{};
    move.From = from;
    move.To = to;
    move.WhiteColumn = whiteColumn;
    move.WhiteMoved = Pos.GameBoard[from] > 0;
    // The human's moves are listed in HumanSide's column, the computer's in the other.
    move.ByComputer = whiteColumn != Game.HumanSide;
    move.MoveNumber = Game.MoveNumber;
    move.RecordSizeBefore = Game.RecordOpen ? RecordSize() : -1;
    move.San = SanWithoutCheck(from, to, LegalMovesAside(move.WhiteMoved));
}

void NoteMoveAfter(const std::string& line) {
    if (!Log.Active) return;
    LoggedMove& move = Log.Pending;
    move.Line = line;
    const int16_t replies = LegalMovesAside(!move.WhiteMoved).Count;
    const bool check = InCheck(!move.WhiteMoved);
    move.Outcome = replies == Checkmate ? 1 : replies == Stalemate ? -1 : 0;
    move.San += CheckMark(check, replies == Checkmate);
    move.After = CurrentGameValues();
    Log.Moves.push_back(move);
    WritePgnGame();
}

void TakeBack() {
    // Against the computer the human gets back the position of their own last turn.
    TakeBackPlies(Game.TwoPlayer ? 1 : 2);
}

void TakeBackPlies(int plies) {
    if (!Log.Active || Log.Moves.empty() || plies < 1) return;
    const size_t keep = Log.Moves.size() - std::min<size_t>(Log.Moves.size(), static_cast<size_t>(plies));
    const LoggedMove resumed = Log.Moves[keep];
    const bool computerMoveTakenBack = std::any_of(Log.Moves.begin() + static_cast<std::ptrdiff_t>(keep),
                                                   Log.Moves.end(), [](const LoggedMove& m) { return m.ByComputer; });

    Pos = Log.Start.Tables;
    Game.MoveText.clear();
    for (size_t i = 0; i < keep; ++i) ReplayGameMove(Log.Moves[i].From, Log.Moves[i].To);
    Log.Moves.resize(keep);

    // The turn of the first move taken back is played again.
    Pos.SideToMove = resumed.WhiteMoved;
    Game.MoveNumber = resumed.MoveNumber;
    RestoreGameValues(keep > 0 ? Log.Moves.back().After : Log.Start.Values);
    // The side to move is the human's, also when the computer made the moves taken back (the
    // first move of the game after "move"): it plays again only when asked to.
    Game.HumanSide = Pos.SideToMove;
    if (computerMoveTakenBack) ClearThinkDisplay();

    if (Game.RecordOpen) TruncateRecord(resumed.RecordSizeBefore);
    WritePgnGame();
    RedrawBoard();
    RedrawMoveList();
    GenerateWithoutPoll(Pos.SideToMove);   // the list the next entry is checked against
}

std::string CurrentPgnText() {
    PgnGame game;
    game.Round = Log.Round;
    game.Site = HostName();
    game.Date = Log.Date;
    game.White = PlayerName(true);
    game.Black = PlayerName(false);
    game.Result = Result();
    game.SetUpFen = Log.Start.Fen;
    game.BlackBegins = !Log.Start.Tables.SideToMove;
    game.FirstMoveNumber = Log.Start.PgnFirstMoveNumber;
    for (const LoggedMove& move : Log.Moves) game.Moves.push_back(move.San);
    KeepFileTags(game);
    return PgnText(game);
}

}  // namespace zamu
