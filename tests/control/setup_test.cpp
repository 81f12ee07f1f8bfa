#include "control/setup.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "control/state.h"
#include "rules/engine_settings.h"
#include "control/game_state.h"
#include "platform/wait_kind.h"
#include "tests/display/screen_probe.h"

namespace zamu::testing {
namespace {

constexpr int ArrowUp = 72, ArrowDown = 80, ArrowLeft = 75, ArrowRight = 77;

// Photographs the screen at every key read, just before the key is taken, and notes what the
// game said it waits for and what a click would mean there.
class KeyReadBackend : public FakeBackend {
public:
    std::vector<Picture> AtRead;
    std::vector<WaitKind> Waits;
    std::vector<ClickMeaning> Clicks;
    int ReadKey() override {
        AtRead.push_back(TakePicture());
        Waits.push_back(CurrentWaitKind());
        Clicks.push_back(CurrentClickMeaning());
        return FakeBackend::ReadKey();
    }
};

// Each test starts where the game loop calls SetupPosition: the initial position on a cleared
// screen, shown.
class Setup : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<KeyReadBackend>();
        backend = owned.get();
        SetBackend(std::move(owned));
        ResetAllState();
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        for (int k = 1; k <= HistorySize; ++k) Pos.PositionHistory[k][35] = Pawn;
    }

    void Keys(std::initializer_list<int> keys) { backend->Keys.insert(backend->Keys.end(), keys); }
    void Type(const std::string& text) { backend->Type(text); }
    void Arrow(int scanCode, int times = 1) {
        for (int i = 0; i < times; ++i) Keys({0, scanCode});
    }
    // Sixty-four answers that leave every square empty.
    void EmptyBoardAnswers() { Type(std::string(64, ' ')); }

    KeyReadBackend* backend = nullptr;
};

// The four rectangles of the screen frame, as lists of their edges.
bool OnScreenFrame(int x, int y) {
    auto box = [&](int x1, int y1, int x2, int y2) {
        const bool onVertical = (x == x1 || x == x2) && y >= y1 && y <= y2;
        const bool onHorizontal = (y == y1 || y == y2) && x >= x1 && x <= x2;
        return onVertical || onHorizontal;
    };
    return box(1, 1, 444, 444) || box(449, 1, 639, 479) || box(2, 449, 274, 476) || box(279, 447, 441, 478);
}

bool OnBoard(int x, int y) { return x >= 3 && x <= 442 && y >= 3 && y <= 442; }

// The screen shows exactly the frame and the board of the position now on GameBoard: no text
// is left anywhere, no marker on any square.
void ExpectOnlyFrameAndBoard() {
    const Picture screen = TakePicture();
    FillScreen(0);
    DrawWholeBoard();
    const Picture board = TakePicture();
    int wrongFrame = 0, wrongBoard = 0, leftovers = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            const int shown = PixelOf(screen, x, y);
            if (OnBoard(x, y))
                wrongBoard += shown != PixelOf(board, x, y);
            else if (OnScreenFrame(x, y))
                wrongFrame += shown != LightSquare;
            else
                leftovers += shown != 0;
        }
    EXPECT_EQ(wrongFrame, 0);
    EXPECT_EQ(wrongBoard, 0);
    EXPECT_EQ(leftovers, 0);
}

struct SkipCase {
    const char* name;
    bool autoplay;
    bool auto232;
};

class SetupSkipsTheQuestion : public Setup, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SetupSkipsTheQuestion, DrawsTheInitialPositionWithoutReadingAKey) {
    Game.Autoplay = GetParam().autoplay;
    Game.Auto232 = GetParam().auto232;
    Engine.MateDepth = 7;
    const Board initial = Pos.GameBoard;
    SetupPosition();   // a key read would find none and throw
    EXPECT_TRUE(backend->AtRead.empty());
    EXPECT_EQ(Engine.MateDepth, 0);
    EXPECT_EQ(Pos.GameBoard, initial);
    EXPECT_TRUE(Engine.InBook);
    ExpectOnlyFrameAndBoard();
}

INSTANTIATE_TEST_SUITE_P(Options, SetupSkipsTheQuestion,
                         ::testing::Values(SkipCase{"Autoplay", true, false}, SkipCase{"Auto232", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SetupNormalGame : public Setup, public ::testing::WithParamInterface<int> {};

TEST_P(SetupNormalGame, AnyKeyButSPlaysTheInitialPosition) {
    Keys({GetParam()});
    Engine.MateDepth = 4;
    const Board initial = Pos.GameBoard;
    SetupPosition();
    ASSERT_EQ(backend->AtRead.size(), 1u);
    // The question stood on the screen while the key was awaited.
    const Picture& asked = backend->AtRead[0];
    int questionPixels = 0, hintPixels = 0;
    for (int y = 240; y < 256; ++y)
        for (int x = 155; x < 155 + 19 * 16; ++x) questionPixels += PixelOf(asked, x, y) == 10;
    for (int y = 360; y < 376; ++y)
        for (int x = 50; x < 50 + 33 * 16; ++x) hintPixels += PixelOf(asked, x, y) == LightSquare;
    EXPECT_GT(questionPixels, 100);
    EXPECT_GT(hintPixels, 100);

    EXPECT_EQ(Engine.MateDepth, 0);
    EXPECT_EQ(Pos.GameBoard, initial);
    EXPECT_TRUE(Engine.InBook);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_EQ(Pos.PositionHistory[1][35], Pawn);   // nothing invalidated
    EXPECT_EQ(Surface.TextSize, 1);
    ExpectOnlyFrameAndBoard();
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupNormalGame, ::testing::Values('g', 'G', 13, 27, 0, 'x'));

TEST_F(Setup, SixtyFourAnswersWithArrowKeysCountingTwice) {
    Type("S");
    Type("rnbqkbnr");                       // rank 8
    Type("pppppppp");                       // rank 7
    Arrow(ArrowLeft);                       // a6 empty, then its scan code K: a white king on b6
    Type("......");                         // c6..h6
    Type("        ");                       // rank 5
    Arrow(ArrowDown);                       // a4 empty, then P: a white pawn on b4
    Type("xyz123");                         // c4..h4: any other key empties
    Type("        ");                       // rank 3
    Type("PPPPPPPP");                       // rank 2
    Type("RNBQ BNK");                       // rank 1: a second white king, on h1
    Type("W");
    Type("N");
    SetupPosition();
    EXPECT_TRUE(backend->Keys.empty());

    Board expected = Pos.GameBoard;
    ClearPlayingSquares(expected);
    const PieceCode back[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
    for (int file = 1; file <= 8; ++file) {
        expected[SquareOf(file, 8)] = static_cast<PieceCode>(-back[file - 1]);
        expected[SquareOf(file, 7)] = -Pawn;
        expected[SquareOf(file, 2)] = Pawn;
    }
    expected[SquareOf(2, 6)] = King;
    expected[SquareOf(2, 4)] = Pawn;
    const PieceCode first[8] = {Rook, Knight, Bishop, Queen, Empty, Bishop, Knight, King};
    for (int file = 1; file <= 8; ++file) expected[SquareOf(file, 1)] = first[file - 1];

    EXPECT_EQ(Pos.GameBoard, expected);
    EXPECT_EQ(Pos.ShownBoard, Pos.GameBoard);
    EXPECT_EQ(Pos.WhiteKingSquare, SquareOf(8, 1));   // the last K entered
    EXPECT_EQ(Pos.BlackKingSquare, 96);
    EXPECT_TRUE(Pos.SideToMove);
    EXPECT_TRUE(Game.HumanSide);
    EXPECT_EQ(Game.MoveNumber, 0);
    EXPECT_FALSE(Engine.InBook);
    EXPECT_EQ(Engine.MateDepth, 0);
    for (int k = 1; k <= HistorySize; ++k) EXPECT_EQ(Pos.PositionHistory[k][35], -9) << k;
    ExpectOnlyFrameAndBoard();
}

TEST_F(Setup, EachSquareIsMarkedWhileItsKeyIsAwaited) {
    Type("S");
    Type("k");
    Type(std::string(63, ' '));
    Type("WN");
    SetupPosition();
    ASSERT_EQ(backend->AtRead.size(), 1u + 64 + 2);
    // The first answer is read with a8 framed; the board is not drawn yet, its cell empty
    // inside the frame, and the old rook already gone from GameBoard.
    const Picture& atA8 = backend->AtRead[1];
    EXPECT_EQ(PixelOf(atA8, CellX(92), CellY(92)), 9);
    EXPECT_EQ(PixelOf(atA8, CellX(92) + 2, CellY(92) + 27), 9);
    EXPECT_EQ(PixelOf(atA8, CellX(92) + 3, CellY(92) + 27), 0);
    EXPECT_EQ(PixelOf(atA8, CellX(93), CellY(93)), 0);
    // At the second answer a8 shows the black king entered and b8 is framed.
    const Picture& atB8 = backend->AtRead[2];
    EXPECT_EQ(PixelOf(atB8, CellX(92), CellY(92)), CellColour(92));
    EXPECT_EQ(PixelOf(atB8, CellX(92) + 12, CellY(92) + 18), 15);   // the black king's outline start
    EXPECT_EQ(PixelOf(atB8, CellX(93), CellY(93)), 9);
    // The last answer is read on h1, the legend still shown in the panel.
    const Picture& atH1 = backend->AtRead[64];
    EXPECT_EQ(PixelOf(atH1, CellX(29), CellY(29)), 9);
    EXPECT_EQ(PixelOf(atH1, CellX(28), CellY(28)), CellColour(28));
    int legend = 0;
    for (int y = 130; y < 330; ++y)
        for (int x = 486; x < 600; ++x) legend += PixelOf(atH1, x, y) == 14 || PixelOf(atH1, x, y) == 15;
    EXPECT_GT(legend, 200);
    EXPECT_EQ(Pos.BlackKingSquare, 92);
}

// A page without a keyboard offers the keys each question takes, and a tap on the first
// question plays a game; after the set-up the game's own keys are awaited again.
TEST_F(Setup, EachQuestionSaysWhatItWaitsFor) {
    Type("S");
    EmptyBoardAnswers();
    Type("xWqY");
    Keys({0, ArrowUp, EnterKey});
    SetupPosition();
    std::vector<WaitKind> expected{WaitKind::GameOrSetup};
    expected.insert(expected.end(), 64, WaitKind::SetupPiece);
    expected.insert(expected.end(), 2, WaitKind::SetupSide);
    expected.insert(expected.end(), 2, WaitKind::SetupProblem);
    expected.insert(expected.end(), 3, WaitKind::MateDepth);
    EXPECT_EQ(backend->Waits, expected);
    EXPECT_EQ(backend->Clicks.front(), ClickMeaning::AnyKey);
    EXPECT_EQ(backend->Clicks.back(), ClickMeaning::Nothing);
    EXPECT_EQ(Engine.MateDepth, 4);
    EXPECT_EQ(CurrentWaitKind(), WaitKind::Play);
    EXPECT_EQ(CurrentClickMeaning(), ClickMeaning::Nothing);
}

TEST_F(Setup, SpaceOnEverySquareGivesAnEmptyBoardAndKeepsTheKingSquares) {
    Type("s");
    EmptyBoardAnswers();
    Type("WN");
    SetupPosition();
    Board empty = Pos.GameBoard;
    ClearPlayingSquares(empty);
    EXPECT_EQ(Pos.GameBoard, empty);
    EXPECT_EQ(Pos.WhiteKingSquare, 26);
    EXPECT_EQ(Pos.BlackKingSquare, 96);
    ExpectOnlyFrameAndBoard();
}

TEST_F(Setup, BlackBeginsWithMoveNumberOneAndOtherKeysIgnoredAtTheQuestions) {
    Type("S");
    EmptyBoardAnswers();
    Type("x1Y b");   // only B or W answers who begins
    Type("qW n");    // only Y or N answers the problem question
    SetupPosition();
    EXPECT_TRUE(backend->Keys.empty());
    EXPECT_FALSE(Pos.SideToMove);
    EXPECT_FALSE(Game.HumanSide);
    EXPECT_EQ(Game.MoveNumber, 1);
    EXPECT_EQ(Engine.MateDepth, 0);
    ExpectOnlyFrameAndBoard();
}

struct DepthCase {
    const char* name;
    std::vector<int> keys;   // after the Y of the problem question, before the final Enter
    int depth;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Repeat(std::vector<int> keys, int times) {
    std::vector<int> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

class MateDepthEntry : public Setup, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(MateDepthEntry, StaysWithinOneToThirty) {
    Type("S");
    EmptyBoardAnswers();
    Type("wy");
    for (int key : GetParam().keys) Keys({key});
    Keys({13});
    SetupPosition();
    EXPECT_TRUE(backend->Keys.empty());
    EXPECT_EQ(Engine.MateDepth, GetParam().depth);
    ExpectOnlyFrameAndBoard();   // "Mate in", its help lines and the number are all removed
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MateDepthEntry,
    ::testing::Values(DepthCase{"EnterAtOnce", {}, 3},
                      DepthCase{"UpFortyTimes", Repeat({0, ArrowUp}, 40), 30},
                      DepthCase{"DownFromThree", Repeat({0, ArrowDown}, 5), 1},
                      DepthCase{"RightAndLeft", {0, ArrowRight, 0, ArrowRight, 0, ArrowLeft}, 4},
                      DepthCase{"PlusAndMinusTyped", {'+', '+', '+', '-', 'x', ' '}, 5},
                      DepthCase{"CapitalLetters", {'H', 'M', 'H', 'K'}, 5},
                      DepthCase{"DownThenUp", {'-', '-', '-', '-', '+'}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShownText {
    int x, y, colour;
    const char* text;
};

// The right-hand part of the screen (from x 445 on) as it should look: the screen frame and
// these texts in size 1, drawn in order, independently of the program.
Picture ExpectedPanel(std::initializer_list<ShownText> texts) {
    const Picture saved = TakePicture();
    FillScreen(0);
    SetColor(LightSquare);
    Line(449, 1, 449, 479), Line(639, 1, 639, 479), Line(449, 1, 639, 1), Line(449, 479, 639, 479);
    SetTextStyle(1);
    for (const ShownText& t : texts) {
        SetColor(t.colour);
        OutTextXY(t.x, t.y, t.text);
    }
    const Picture expected = TakePicture();
    std::memcpy(Surface.Pixels, saved.data(), saved.size());
    return expected;
}

int PanelDifferences(const Picture& shown, const Picture& expected) {
    int differences = 0;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 445; x < ScreenWidth; ++x) differences += PixelOf(shown, x, y) != PixelOf(expected, x, y);
    return differences;
}

TEST_F(Setup, EachQuestionShowsItsTextsInPlace) {
    Type("S");
    EmptyBoardAnswers();
    Type("wy+");
    Keys({13});
    SetupPosition();
    ASSERT_EQ(backend->AtRead.size(), 1u + 64 + 2 + 2);

    // The opening question, in size 2, alone on the cleared screen.
    FillScreen(0);
    SetTextStyle(2);
    SetColor(10);
    OutTextXY(155, 240, "Game or Setup (G/s)");
    SetColor(LightSquare);
    OutTextXY(50, 360, "(S = setup, Game = any other key)");
    EXPECT_EQ(backend->AtRead[0], TakePicture());

    const ShownText legend[] = {{486, 130, 15, "black pieces:"}, {486, 210, 15, "white pieces:"},
                                {486, 290, 15, "empty squares:"}, {486, 160, 14, "k,q,r,b,n,p"},
                                {486, 240, 14, "K,Q,R,B,N,P"},    {486, 320, 14, "any other key"}};
    const Picture withLegend = ExpectedPanel({legend[0], legend[1], legend[2], legend[3], legend[4], legend[5]});
    EXPECT_EQ(PanelDifferences(backend->AtRead[1], withLegend), 0) << "legend at a8";
    EXPECT_EQ(PanelDifferences(backend->AtRead[64], withLegend), 0) << "legend at h1";
    EXPECT_EQ(PanelDifferences(backend->AtRead[65], ExpectedPanel({{466, 260, 14, "Who begins? (B/W)"}})), 0)
        << "who begins";
    EXPECT_EQ(PanelDifferences(backend->AtRead[66], ExpectedPanel({{466, 230, 14, "Is this a MATE IN X"},
                                                                   {466, 260, 14, "problem? (Y/N)"},
                                                                   {466, 260, 15, "          Y/N"}})),
              0)
        << "problem question";
    const ShownText mateIn[] = {{466, 260, 14, "Mate in"},
                                {466, 290, LightSquare, "  UP  = increase"},
                                {466, 310, LightSquare, " DOWN = decrease"},
                                {466, 330, LightSquare, "ENTER = OK"}};
    EXPECT_EQ(PanelDifferences(backend->AtRead[67],
                               ExpectedPanel({mateIn[0], mateIn[1], mateIn[2], mateIn[3], {536, 260, 15, "3"}})),
              0)
        << "mate in 3";
    EXPECT_EQ(PanelDifferences(backend->AtRead[68],
                               ExpectedPanel({mateIn[0], mateIn[1], mateIn[2], mateIn[3], {536, 260, 15, "4"}})),
              0)
        << "mate in 4";
    EXPECT_EQ(Engine.MateDepth, 4);
}

}  // namespace
}  // namespace zamu::testing
