// The start of every game: play from the initial position or set one up square by square,
// the screen's fixed rectangles, the whole board, and an optional mate-in-N problem.
#include "control/setup.h"

#include <string>

#include "control/game_state.h"
#include "control/gamelog.h"
#include "display/board.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "platform/wait_kind.h"
#include "rules/engine_settings.h"
#include "rules/fen.h"
#include "rules/position.h"

namespace zamu {

namespace {

constexpr int DefaultMateDepth = 3;
constexpr int MinMateDepth = 1;
constexpr int MaxMateDepth = 30;

struct PlacedText {
    int x;
    int y;
    const char* text;
};

void Write(int color, const PlacedText& text) {
    SetColor(color);
    OutTextXY(text.x, text.y, text.text);
}

// A text is removed by drawing it again in the background colour.
void Remove(const PlacedText& text) { Write(Black, text); }

constexpr PlacedText OpeningQuestion{155, 240, "Game or Setup (G/s)"};
constexpr PlacedText OpeningHint{50, 360, "(S = setup, Game = any other key)"};

constexpr PlacedText LegendHeadings[] = {
    {486, 130, "black pieces:"}, {486, 210, "white pieces:"}, {486, 290, "empty squares:"}};
constexpr PlacedText LegendKeys[] = {
    {486, 160, "k,q,r,b,n,p"}, {486, 240, "K,Q,R,B,N,P"}, {486, 320, "any other key"}};

constexpr PlacedText WhoBegins{466, 260, "Who begins? (B/W)"};
constexpr PlacedText ProblemLine1{466, 230, "Is this a MATE IN X"};
constexpr PlacedText ProblemLine2{466, 260, "problem? (Y/N)"};
constexpr PlacedText ProblemAnswers{466, 260, "          Y/N"};   // repaints Y/N in white
constexpr PlacedText MateIn{466, 260, "Mate in"};
constexpr PlacedText MateDepthHelp[] = {
    {466, 290, "  UP  = increase"}, {466, 310, " DOWN = decrease"}, {466, 330, "ENTER = OK"}};
constexpr int MateDepthX = 536;
constexpr int MateDepthY = 260;

struct Corner {
    int x;
    int y;
};
struct Rectangle {
    Corner first;
    Corner sides[4];
};

constexpr Rectangle ScreenRectangles[] = {
    {{1, 1}, {{0, 443}, {443, 0}, {0, -443}, {-443, 0}}},          // around the board
    {{449, 1}, {{0, 478}, {190, 0}, {0, -478}, {-190, 0}}},        // the right-hand panel
    {{2, 449}, {{272, 0}, {0, 27}, {-272, 0}, {0, -27}}},          // the think progress box
    {{279, 447}, {{162, 0}, {0, 31}, {-162, 0}, {0, -31}}},        // move entry and messages
};

// A key, or a left click anywhere on the picture, which stands for a key that is neither S nor s.
int ReadAnswerOrClick() {
    static_assert(ClickAnyKeyCode != 'S' && ClickAnyKeyCode != 's');
    ClickMeaningScope clicks(ClickMeaning::AnyKey);
    return ReadKey();
}

// Any key but S or s plays from the initial position, and so does a click (its key is no s),
// so a player with only a mouse gets a game.  Autoplay and the printer option never stop to ask.
bool AskForSetup() {
    if (Game.Autoplay || Game.Auto232) return false;
    SetTextStyle(2);
    Write(LightGreen, OpeningQuestion);
    Write(LightGrey, OpeningHint);
    const int key = [] {
        WaitKindScope waiting(WaitKind::GameOrSetup);
        return ReadAnswerOrClick();
    }();
    Remove(OpeningQuestion);
    Remove(OpeningHint);
    return key == 'S' || key == 's';
}

void DrawScreenRectangles() {
    SetTextStyle(1);
    SetColor(LightGrey);
    for (const Rectangle& rectangle : ScreenRectangles) {
        MoveTo(rectangle.first.x, rectangle.first.y);
        for (const Corner& side : rectangle.sides) LineRel(side.x, side.y);
    }
}

void WriteLegend(bool shown) {
    for (const PlacedText& heading : LegendHeadings) Write(shown ? BrightWhite : Black, heading);
    for (const PlacedText& keys : LegendKeys) Write(shown ? Yellow : Black, keys);
}

// The piece a setup key names; every other key leaves the square empty.
PieceCode PieceForKey(int key) {
    switch (key) {
        case 'k': return -King;
        case 'q': return -Queen;
        case 'r': return -Rook;
        case 'b': return -Bishop;
        case 'n': return -Knight;
        case 'p': return -Pawn;
        case 'K': return King;
        case 'Q': return Queen;
        case 'R': return Rook;
        case 'B': return Bishop;
        case 'N': return Knight;
        case 'P': return Pawn;
        default: return Empty;
    }
}

// Every key is an answer here: an arrow key's leading zero empties one square and its scan
// code is taken for the next.
void EditSquare(Square sq) {
    Pos.GameBoard[sq] = Empty;
    DrawMarker(sq);
    WaitKindScope waiting(WaitKind::SetupPiece);
    const PieceCode piece = PieceForKey(ReadKey());
    Pos.GameBoard[sq] = piece;
    if (piece == King) Pos.WhiteKingSquare = sq;
    if (piece == -King) Pos.BlackKingSquare = sq;
}

// Rank 8 down to rank 1, each from file a to file h: the order the board is read in.
void BoardPass(bool editing) {
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) {
            const Square sq = SquareOf(file, rank);
            if (editing) EditSquare(sq);
            DrawPieceOnSquare(sq);
        }
    }
}

// Reads keys until one of the two answers, in either case; returns whether it was `yes`.
bool ReadChoice(char yes, char no) {
    const char yesLower = static_cast<char>(yes - 'A' + 'a');
    const char noLower = static_cast<char>(no - 'A' + 'a');
    for (;;) {
        const int key = ReadKey();
        if (key == yes || key == yesLower) return true;
        if (key == no || key == noLower) return false;
    }
}

void AskWhoBegins() {
    Write(Yellow, WhoBegins);
    WriteLegend(false);
    const bool blackBegins = [] {
        WaitKindScope waiting(WaitKind::SetupSide);
        return ReadChoice('B', 'W');
    }();
    Pos.SideToMove = !blackBegins;
    // Black's first move counts as move 1, so White's first move carries the number 2.
    if (blackBegins) Game.MoveNumber = 1;
    Game.HumanSide = Pos.SideToMove;   // the human has the first move of a set-up game
    Remove(WhoBegins);
}

bool AskIfProblem() {
    Write(Yellow, ProblemLine1);
    Write(Yellow, ProblemLine2);
    Write(BrightWhite, ProblemAnswers);
    const bool problem = [] {
        WaitKindScope waiting(WaitKind::SetupProblem);
        return ReadChoice('Y', 'N');
    }();
    Remove(ProblemLine1);
    Remove(ProblemLine2);
    return problem;
}

// The arrow keys' scan codes (H up, M right, K left, P down) arrive as the second half of
// their two-key sequences; the leading zero changes nothing.
int DepthChange(int key) {
    if (key == 'H' || key == 'M' || key == '+') return +1;
    if (key == 'K' || key == 'P' || key == '-') return -1;
    return 0;
}

void EnterMateDepth() {
    WaitKindScope waiting(WaitKind::MateDepth);
    Engine.MateDepth = DefaultMateDepth;
    Write(Yellow, MateIn);
    for (const PlacedText& help : MateDepthHelp) Write(LightGrey, help);
    std::string shown;
    int key = 0;
    do {
        if (!shown.empty()) {
            SetColor(Black);
            OutTextXY(MateDepthX, MateDepthY, shown);
        }
        shown = std::to_string(Engine.MateDepth);
        SetColor(BrightWhite);
        OutTextXY(MateDepthX, MateDepthY, shown);

        key = ReadKey();
        const int change = DepthChange(key);
        if (change > 0 && Engine.MateDepth < MaxMateDepth) ++Engine.MateDepth;
        if (change < 0 && Engine.MateDepth > MinMateDepth) --Engine.MateDepth;
    } while (key != EnterKey);
    Remove(MateIn);
    for (const PlacedText& help : MateDepthHelp) Remove(help);
    SetColor(Black);
    OutTextXY(MateDepthX, MateDepthY, shown);
}

}  // namespace

void SetupPosition() {
    Engine.MateDepth = 0;
    const bool editing = AskForSetup();
    DrawScreenRectangles();
    if (editing) {
        InvalidateHistory();
        Engine.InBook = false;
        WriteLegend(true);
    }
    BoardPass(editing);
    if (!editing) return;

    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    AskWhoBegins();
    if (AskIfProblem()) EnterMateDepth();
}

bool SetupGivenPosition() {
    if (!Log.GivenPending && Log.Resume.Pending) {
        // A resumed game from the initial position: no question, the board as it stands.
        Engine.MateDepth = 0;
        DrawScreenRectangles();
        BoardPass(false);
        return true;
    }
    if (!Log.GivenPending) return false;
    Log.GivenPending = false;
    Log.GivenInUse = true;
    // As a set-up position: the history invalidated, no book, the human has the first move.
    // The move number is the set-up's too, whatever the FEN's counter says: White's first turn
    // is move 1 (the game loop counts it in), and when Black begins, Black's move is move 1.
    // So the record file gets its header with the first move, as in any set-up game.
    InstallFen(Log.Given);
    Game.MoveText.clear();
    Game.MoveNumber = Pos.SideToMove ? 0 : 1;
    Game.HumanSide = Pos.SideToMove;
    Engine.InBook = false;
    Engine.MateDepth = static_cast<int16_t>(Log.GivenMateDepth);
    DrawScreenRectangles();
    BoardPass(false);
    return true;
}

}  // namespace zamu
