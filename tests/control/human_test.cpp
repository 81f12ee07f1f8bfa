// The human's turn: typed and cursor entries, rejected entries, Esc, and every command word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/game_state.h"
#include "control/human.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "rules/position.h"
#include "tests/control/scripted_backend.h"

namespace zamu {
namespace {

using testing::ScriptedBackend;

// Scripts keystrokes and clicks into a fake backend, runs one human turn, and then reads the
// result from the shared globals Game, Pos, Engine and Surface. A position and its list of legal
// moves have to be in place before the turn, because entries are accepted or rejected against
// them. The number of keys left in the script shows exactly where an entry ended. A second fixture
// further down installs a backend that also records what a click would have meant at each read.
constexpr int Up = 72, Down = 80, Left = 75, Right = 77;

class HumanMoveTest : public ::testing::Test {
protected:
    // Several tests call this again inside their loops, so that each case starts with a fresh
    // script and board.
    void SetUp() override {
        keys = &testing::InstallScriptedBackend();
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        // Fills the first move list with White's moves, as the game loop does before a turn.
        GenerateMoves(true, 1);
        Game.MoveNumber = 1;
    }

    // One turn as the game loop offers it.
    void Turn() {
        // Starts out true, so a turn that plays no move has to clear it before a test can find it
        // false.
        Game.MoveDone = true;
        HumanMove();
    }

    void ExpectPlayed(const std::string& move) {
        EXPECT_TRUE(Game.MoveDone);
        EXPECT_EQ(Game.MoveText, move);
        EXPECT_EQ(keys->KeysLeft(), 0u) << "the entry should end at its fourth character";
    }

    ScriptedBackend* keys = nullptr;
};

TEST_F(HumanMoveTest, TypedMovePlaysAtItsFourthCharacterInEitherCase) {
    for (const char* typed : {"e2e4", "E2E4"}) {
        SCOPED_TRACE(typed);
        SetUp();
        keys->Typed(typed);
        Turn();
        ExpectPlayed("e2e4");
        // Squares count ten per rank and one per file, with a1 at 22: e2 is 22 + 10 + 4 = 36 and
        // e4 is 56.
        EXPECT_EQ(Pos.GameBoard[56], Pawn);
        EXPECT_EQ(Pos.GameBoard[36], Empty);
    }
}

TEST_F(HumanMoveTest, CursorAndEnterSelectBothSquares) {
    // The cursor starts on e1; up to e2, Enter, up twice to e4, Enter.
    keys->Extended(Up).Key(13).Extended(Up).Extended(Up).Key(13);
    Turn();
    ExpectPlayed("e2e4");
    EXPECT_EQ(Game.CursorSquare, 56);
}

TEST_F(HumanMoveTest, RejectedEntryShowsThePromptAgain) {
    // Both entries are consumed by a single turn, so the prompt has to repeat inside HumanMove
    // rather than return to the caller.
    keys->Typed("e2e5").Typed("e2e4");
    Turn();
    ExpectPlayed("e2e4");
}

TEST_F(HumanMoveTest, KeysWaitingBeforeThePromptAreDiscarded) {
    // Were the waiting x taken into the entry, it would read "xe2e" and leave "2e4" in the script.
    keys->Busy('x').Typed("e2e4");
    Turn();
    ExpectPlayed("e2e4");
}

TEST_F(HumanMoveTest, EnterOnAnEmptySquareWithNothingSelectedEndsAnEmptyEntry) {
    // The cursor on e3 (empty): Enter ends the entry with no text, so the next entry starts
    // afresh; had it appended "e3", the entry would have become e3e2 and e4 would be left over.
    keys->Extended(Up).Extended(Up).Key(13).Typed("e2e4");
    Turn();
    ExpectPlayed("e2e4");
}

TEST_F(HumanMoveTest, ShortEntryEndedByEnterMatchesNoMove) {
    // Enter has to close the entry here; if it were skipped, the next two characters would make
    // "e2d2" and "d4" would be left for another entry.
    keys->Typed("e2").Key(13).Typed("d2d4");
    Turn();
    ExpectPlayed("d2d4");
}

TEST_F(HumanMoveTest, SquaresAreComputedInUnsignedEightBits) {
    // 10 * (178 - '0') + ('e' - 'a') + 12 = 1316, which is 36 (e2) in eight bits.
    keys->Typed("e").Key(178).Typed("e4");
    Turn();
    ExpectPlayed("e2e4");
}

TEST_F(HumanMoveTest, EscAsTheFirstKeyOpensTheHelpAndLaterIsACharacter) {
    // The script holds just these three keys, so none left means that the help took both letters
    // and no new prompt followed.
    keys->Key(27).Typed("ab");   // the two help pages take a key each
    Turn();
    EXPECT_FALSE(Game.MoveDone);
    EXPECT_EQ(keys->KeysLeft(), 0u);

    SetUp();
    // If Esc opened the help here too, "bc" would go to its pages and the entry would run on as
    // "ae2e".
    keys->Typed("a").Key(27).Typed("bc").Typed("e2e4");   // "a", Esc, "bc" is a rejected entry
    Turn();
    ExpectPlayed("e2e4");
}

TEST_F(HumanMoveTest, CursorStaysOnTheBoard) {
    struct Case {
        std::vector<int> scanCodes;
        int16_t expected;
    };
    // The cursor starts on 26 (e1). Five steps left would reach 21, so it must stop at 22; eight
    // steps up would reach 106, so it must stop at 96.
    const Case cases[] = {
        {{Down}, 26},                                   // rank 1
        {{Left, Left, Left, Left, Left}, 22},           // a-file
        {{Right, Right, Right, Right}, 29},             // h-file
        {{Up, Up, Up, Up, Up, Up, Up, Up}, 96},         // rank 8
        {{59}, 26},                                     // F1 moves nothing
    };
    for (const Case& c : cases) {
        SetUp();
        for (int scan : c.scanCodes) keys->Extended(scan);
        // A command word ends the turn without a move, which leaves the cursor where the arrow
        // keys put it.
        keys->Typed("game");
        Turn();
        EXPECT_EQ(Game.CursorSquare, c.expected);
        EXPECT_TRUE(Game.GameOver);
    }
}

// ---------------------------------------------------------------------------------------------
// Command words
// ---------------------------------------------------------------------------------------------

struct Flags {
    // These defaults are the state most command cases start from. MoveDone is false because a
    // command that does not end the turn or the game leaves it so.
    bool SoundOn = true, BookOn = true, InBook = true, RandomChess = false, Varying = false,
         Auto232 = false, Autoplay = false, TwoPlayer = false, HumanSide = true,
         QuitRequested = false, GameOver = false, MoveDone = false;

    // The values are matched to the fields by position. All are bool, so a wrong order would still
    // compile; keep it in step with the declarations.
    static Flags Of(const GameState& g, const EngineSettings& e) {
        return {g.SoundOn, e.BookOn,    e.InBook,    e.RandomChess,   e.Varying,  g.Auto232,
                g.Autoplay, g.TwoPlayer, g.HumanSide, g.QuitRequested, g.GameOver, g.MoveDone};
    }
    // MoveDone is left out on purpose: Turn sets it just before the call, so a value written here
    // would be lost.
    void Into(GameState& g, EngineSettings& e) const {
        g.SoundOn = SoundOn, e.BookOn = BookOn, e.InBook = InBook, e.RandomChess = RandomChess;
        e.Varying = Varying, g.Auto232 = Auto232, g.Autoplay = Autoplay, g.TwoPlayer = TwoPlayer;
        g.HumanSide = HumanSide, g.QuitRequested = QuitRequested, g.GameOver = GameOver;
    }
    // Compares all the fields, so a case also fails when a command changes a setting it should
    // leave alone.
    bool operator==(const Flags&) const = default;
};

// Lets the test library print the flags by name, both in a failed comparison and in the trace line
// of each case.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
    return out << "sound " << f.SoundOn << " book " << f.BookOn << " inBook " << f.InBook
               << " rand " << f.RandomChess << " vary " << f.Varying << " a232 " << f.Auto232
               << " auto " << f.Autoplay << " two " << f.TwoPlayer << " human " << f.HumanSide
               << " quit " << f.QuitRequested << " over " << f.GameOver << " done " << f.MoveDone;
}

// The change is applied to the defaults, not to the case's starting flags. An expected state must
// therefore name whatever differs from the defaults: "auto" from two-player mode names Autoplay
// and HumanSide, and so also expects TwoPlayer to be off again.
template <typename Change>
Flags With(Change change) {
    Flags f;
    change(f);
    return f;
}

TEST_F(HumanMoveTest, CommandWordsChangeTheirSettingsAndBeep) {
    const Flags start;
    struct Case {
        const char* typed;
        Flags before, after;
        std::vector<int> tones;
    };
    const std::vector<int> beep = {300}, none = {};
    // "beep" shows the order of the steps: turning the sound off is silent and turning it on is
    // heard, so the tone follows the new setting. The words that end the game or the program give
    // no tone and set MoveDone.
    const Case cases[] = {
        {"move", start, With([](Flags& f) { f.HumanSide = false; }), beep},
        {"sp", start, With([](Flags& f) { f.HumanSide = false; }), beep},
        {"move", With([](Flags& f) { f.TwoPlayer = true; }), start, beep},
        {"auto", start, With([](Flags& f) { f.Autoplay = true; }), beep},
        {"auto", With([](Flags& f) { f.TwoPlayer = true; }),
         With([](Flags& f) { f.Autoplay = true, f.HumanSide = false; }), beep},
        {"mode", start, With([](Flags& f) { f.TwoPlayer = true; }), beep},
        {"beep", start, With([](Flags& f) { f.SoundOn = false; }), none},
        {"beep", With([](Flags& f) { f.SoundOn = false; }), start, beep},
        {"vary", start, With([](Flags& f) { f.Varying = true; }), beep},
        {"book", start, With([](Flags& f) { f.BookOn = false; }), beep},
        {"book", With([](Flags& f) { f.BookOn = false, f.InBook = false; }), start, beep},
        {"rand", start, With([](Flags& f) { f.RandomChess = true, f.InBook = false; }), beep},
        {"rand", With([](Flags& f) { f.RandomChess = true, f.InBook = false; }), start, beep},
        {"a232", start, With([](Flags& f) { f.Auto232 = true; }), beep},
        {"exit", start, With([](Flags& f) { f.QuitRequested = true, f.MoveDone = true; }), none},
        {"en", start, With([](Flags& f) { f.QuitRequested = true, f.MoveDone = true; }), none},
        {"game", start, With([](Flags& f) { f.GameOver = true, f.MoveDone = true; }), none},
        {"an", start, With([](Flags& f) { f.GameOver = true, f.MoveDone = true; }), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " from " + ::testing::PrintToString(c.before));
        SetUp();
        // Comes after SetUp, so that nothing set there can overwrite the flags of the case.
        c.before.Into(Game, Engine);
        keys->Typed(c.typed);
        Turn();
        EXPECT_EQ(Flags::Of(Game, Engine), c.after);
        EXPECT_EQ(keys->Tones, c.tones);
        EXPECT_EQ(Surface.TextSize, 1);
        EXPECT_EQ(keys->KeysLeft(), 0u);
        EXPECT_TRUE(Game.MoveText.empty());
    }
}

TEST_F(HumanMoveTest, LevelStepsAroundFifteenAndStopsAtItsBounds) {
    struct Case {
        double before;
        const char* typed;
        double after;
    };
    // The step depends on the level before the key: 14 goes to 13 or 15 by ones, while 15 goes to
    // 10 or 20 by fives. The keys * and / move by a hundred, and results are held between 0 and
    // 72000, so 50 - 100 gives 0.
    const Case cases[] = {
        {14, "+", 15}, {15, "+", 20},   {15, "-", 10},       {14, "-", 13},
        {0, "-", 0},   {50, "/", 0},    {71950, "*", 72000}, {72000, "+", 72000},
        {60, "*", 160}, {160, "/", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + c.typed);
        SetUp();
        Engine.Level = c.before;
        keys->Typed(c.typed);   // a one-character command ends at once
        Turn();
        EXPECT_EQ(Engine.Level, c.after);
        EXPECT_FALSE(Game.MoveDone);
        EXPECT_TRUE(keys->Tones.empty());
        EXPECT_EQ(Game.LevelText, "level: " + std::to_string(static_cast<int>(c.after)) + " sec / move");
    }
}

TEST_F(HumanMoveTest, HelpWaitsForTwoKeysAndRedrawsTheLevelLine) {
    Engine.Level = 25;
    // Four keys make the word, the next two turn the pages, and the move stays unread because the
    // help ends the turn.
    keys->Typed("help").Typed("xy").Typed("e2e4");
    Turn();
    EXPECT_FALSE(Game.MoveDone);
    EXPECT_EQ(Game.LevelText, "level: 25 sec / move");
    EXPECT_EQ(keys->KeysLeft(), 4u);
    EXPECT_TRUE(keys->Tones.empty());
}

}  // namespace
}  // namespace zamu

namespace zamu {
namespace {

// Records what a click meant at every key the program read.
class ClickProbe : public testing::ScriptedBackend {
public:
    std::vector<ClickMeaning> MeaningAtReads;
    int ReadKey() override {
        // Noted before the key is handed over, so it is the meaning in force while the program
        // waits for input.
        MeaningAtReads.push_back(CurrentClickMeaning());
        return ScriptedBackend::ReadKey();
    }
    ClickProbe& ClickOn(const char* square) {
        // Turns a name such as "e2" into column 5 and rank 2, and queues a click on the centre of
        // that cell as an ordinary key code.
        Key(ClickCode(BoardCellCentreX(square[0] - 'a' + 1), BoardCellCentreY(square[1] - '0')));
        return *this;
    }
};

class HumanClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<ClickProbe>();
        // The plain pointer is taken before ownership moves to the installed backend; it is valid
        // only while that backend stays installed.
        keys = backend.get();
        SetBackend(std::move(backend));
        // Resetting comes before the position is set up, so that it cannot undo it.
        ResetAllState();
        SetInitialPosition();
        CopyBoard(Pos.ShownBoard, Pos.GameBoard);
        GenerateMoves(true, 1);
        Game.MoveNumber = 1;
        Game.MoveDone = true;
    }
    ClickProbe* keys = nullptr;
};

TEST_F(HumanClickTest, TwoClicksMakeAMoveAsCursorAndEnterDo) {
    keys->ClickOn("e2").ClickOn("e4");
    HumanMove();
    EXPECT_EQ(Game.MoveText, "e2e4");
    EXPECT_EQ(Game.CursorSquare, 56);
    EXPECT_EQ(keys->KeysLeft(), 0u);
    for (ClickMeaning meaning : keys->MeaningAtReads) EXPECT_EQ(meaning, ClickMeaning::MoveEntry);
    // Once the turn is over, a click no longer counts as move entry.
    EXPECT_EQ(CurrentClickMeaning(), ClickMeaning::Nothing);
}

TEST_F(HumanClickTest, ClicksOffTheBoardDoNothingAndAnEmptySquareFirstEndsAnEmptyEntry) {
    // Off the board (the status strip, the board's frame), then e3 (empty, nothing selected:
    // the entry ends with no text, as Enter there does), then a typed move and a click mixed.
    keys->Key(ClickCode(500, 200)).Key(ClickCode(1, 1)).Key(ClickCode(443, 100));
    keys->ClickOn("e3");
    keys->Typed("g1");
    // f3 is as empty as e3 was, but "g1" already stands in the entry, so this click supplies the
    // target square.
    keys->ClickOn("f3");
    HumanMove();
    EXPECT_EQ(Game.MoveText, "g1f3");
    EXPECT_EQ(keys->KeysLeft(), 0u);
}

TEST_F(HumanClickTest, HelpPagesTakeAClickAsAKey) {
    keys->Typed("?").Key(ClickAnyKeyCode).Key(ClickAnyKeyCode);
    keys->ClickOn("d2").ClickOn("d4");
    HumanMove();   // the help, a command: no move yet
    EXPECT_FALSE(Game.MoveDone);
    // The help left the flag false, so it is raised again for the second turn, which finds the two
    // board clicks still queued.
    Game.MoveDone = true;
    HumanMove();
    EXPECT_EQ(Game.MoveText, "d2d4");
    // Five reads in order: the question mark, one key for each help page, and the two squares of
    // the move.
    const std::vector<ClickMeaning> expected = {ClickMeaning::MoveEntry, ClickMeaning::AnyKey, ClickMeaning::AnyKey,
                                                ClickMeaning::MoveEntry, ClickMeaning::MoveEntry};
    EXPECT_EQ(keys->MeaningAtReads, expected);
}

}  // namespace
}  // namespace zamu
