// The window backend over a fake window system that records what is shown: waits show nothing
// when nothing changed, the search's key test shows at most about 30 times a second, clicks are
// translated as the program's wait means them, the full-screen keys stay in the window, the
// console can live in the window, and a lost display ends the run as a quit.
#include <gtest/gtest.h>
#include <SDL.h>

#include <chrono>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "platform/window/window_screen.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

constexpr const char* LaterMark = "(later)";

struct ScreenRecord {
    std::deque<WindowEvent> Events;
    int Shows = 0;
    int LastWidth = 0, LastHeight = 0;
    std::vector<uint8_t> LastPicture;
    int FullScreenToggles = 0;
    int Waits = 0;            // NextEvent calls that were allowed to wait
    int Opens = 0, Closes = 0;
    bool Lost = false;
    bool OpenFails = false;
    Viewport View{0, 32, 1280, 960};   // 640x480 at scale 2 in a 1280x1024 window
};

class FakeScreen : public WindowScreen {
public:
    explicit FakeScreen(ScreenRecord& record) : Record(record) {}
    bool Open(int, std::string& reason) override {
        if (Record.OpenFails) {
            reason = "no display to open a window on";
            return false;
        }
        ++Record.Opens;
        return true;
    }
    void Close() override { ++Record.Closes; }
    bool Lost() override { return Record.Lost; }
    bool NextEvent(int timeoutMs, WindowEvent& event) override {
        if (timeoutMs > 0) ++Record.Waits;
        if (Record.Events.empty()) return false;
        event = Record.Events.front();
        Record.Events.pop_front();
        return event.Text != LaterMark;
    }
    void Show(const uint8_t* pixels, int width, int height) override {
        ++Record.Shows;
        Record.LastWidth = width;
        Record.LastHeight = height;
        Record.LastPicture.assign(pixels, pixels + width * height);
    }
    Viewport PictureView() override { return Record.View; }
    void ToggleFullScreen() override { ++Record.FullScreenToggles; }
    void Tone(int) override {}

private:
    ScreenRecord& Record;
};

WindowEvent Key(int32_t key, uint16_t modifiers = 0) {
    WindowEvent event;
    event.Type = WindowEvent::Kind::Key;
    event.Key = key;
    event.Modifiers = modifiers;
    return event;
}
WindowEvent Text(const char* text) {
    WindowEvent event;
    event.Type = WindowEvent::Kind::Text;
    event.Text = text;
    return event;
}
WindowEvent Click(int x, int y) {
    WindowEvent event;
    event.Type = WindowEvent::Kind::LeftClick;
    event.X = x;
    event.Y = y;
    return event;
}
WindowEvent Nothing() { return WindowEvent{}; }
// The events after this one come later: the queue looks empty once here.
WindowEvent Later() {
    WindowEvent event;
    event.Text = LaterMark;
    return event;
}

class WindowBackendOnFake : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }
    void TearDown() override {
        Window.reset();
        ResetPlatformState();
    }

    void Make(bool consoleInWindow = false) {
        BackendSettings settings;
        settings.ConsoleInWindow = consoleInWindow;
        Window = MakeWindowBackendOn(std::make_unique<FakeScreen>(Record), settings);
    }
    void Open() {
        Make();
        std::string reason;
        ASSERT_TRUE(Window->OpenDisplay(reason));
    }

    ScreenRecord Record;
    std::unique_ptr<Backend> Window;
};

TEST_F(WindowBackendOnFake, WaitsShowThePictureOnlyWhenItChanged) {
    Open();
    EXPECT_EQ(Record.Shows, 1);   // the picture as the display opens

    // A wait with nothing drawn blocks in the event queue and shows nothing.
    Record.Events = {Nothing(), Nothing(), Text("a")};
    EXPECT_EQ(Window->ReadKey(), 'a');
    Window->IdleFor(30);
    Window->IdleStep();
    EXPECT_EQ(Record.Shows, 1);
    EXPECT_GE(Record.Waits, 3);

    // Something drawn is shown once, at the next wait.
    SetColor(14);
    Circle(320, 240, 30);
    Window->IdleFor(5);
    Window->IdleFor(5);
    EXPECT_EQ(Record.Shows, 2);
    EXPECT_EQ(Record.LastPicture[240 * 640 + 350], 14);
    Record.Events = {Text("b")};
    Window->WaitForKey();
    EXPECT_EQ(Record.Shows, 2);
}

TEST_F(WindowBackendOnFake, SearchKeyTestShowsAtMostAbout30TimesASecond) {
    Open();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    int tests = 0;
    while (std::chrono::steady_clock::now() < end) {
        PutPixel(tests % 640, 455, tests % 16);   // the positions count changes all the time
        EXPECT_FALSE(Window->KeyPressed());
        ++tests;
    }
    EXPECT_GT(tests, 1000);
    EXPECT_LE(Record.Shows, 1 + 8);   // 200 ms at one show per 33 ms
    EXPECT_GE(Record.Shows, 1 + 3);
    EXPECT_EQ(Record.Waits, 0);       // a key test never waits
    // Nothing changed: no show however long the key tests go on.
    const int shows = Record.Shows;
    Window->IdleFor(1);
    const int afterIdle = Record.Shows;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    for (int i = 0; i < 1000; ++i) Window->KeyPressed();
    EXPECT_EQ(Record.Shows, afterIdle);
    EXPECT_LE(afterIdle, shows + 1);
}

TEST_F(WindowBackendOnFake, ClicksMeanWhatTheWaitSaysAtThePictureBehindThem) {
    Open();
    // e2's centre (250, 360) at scale 2 below a 32-pixel letterbox band.
    const int e2x = 2 * BoardCellCentreX(5), e2y = 32 + 2 * BoardCellCentreY(2);
    {
        ClickMeaningScope clicks(ClickMeaning::MoveEntry);
        Record.Events = {Click(e2x, e2y)};
        const int code = Window->ReadKey();
        ASSERT_TRUE(IsClickCode(code));
        EXPECT_EQ(ClickCodeX(code), BoardCellCentreX(5));
        EXPECT_EQ(ClickCodeY(code), BoardCellCentreY(2));
    }
    {
        ClickMeaningScope clicks(ClickMeaning::AnyKey);
        Record.Events = {Click(10, 10), Click(5, 40)};   // the first is on the letterbox band
        EXPECT_EQ(Window->ReadKey(), ClickAnyKeyCode);
        EXPECT_FALSE(Window->KeyPressed());
    }
    EXPECT_EQ(CurrentClickMeaning(), ClickMeaning::Nothing);
    Record.Events = {Click(e2x, e2y), Text("x")};
    EXPECT_EQ(Window->ReadKey(), 'x');

    // A click the move entry did not take is nobody else's key.
    {
        ClickMeaningScope clicks(ClickMeaning::MoveEntry);
        Record.Events = {Click(e2x, e2y), Click(e2x, e2y), Text("z")};
        EXPECT_TRUE(IsClickCode(Window->ReadKey()));
    }
    EXPECT_EQ(Window->ReadKey(), 'z');
}

TEST_F(WindowBackendOnFake, FullScreenKeysStayInTheWindow) {
    Open();
    Record.Events = {Key(SDLK_F11), Key(SDLK_RETURN, KMOD_LALT), Key(SDLK_KP_ENTER, KMOD_RALT), Key(SDLK_RETURN)};
    EXPECT_EQ(Window->ReadKey(), EnterKey);
    EXPECT_EQ(Record.FullScreenToggles, 3);
    EXPECT_FALSE(Window->KeyPressed());
    WindowEvent held = Key(SDLK_F11);
    held.Repeat = true;   // a held key toggles once
    Record.Events = {held, Text("y")};
    EXPECT_EQ(Window->ReadKey(), 'y');
    EXPECT_EQ(Record.FullScreenToggles, 3);
}

TEST_F(WindowBackendOnFake, ConsoleInTheWindowBeforeAndAfterTheGraphics) {
    Make(true);
    EXPECT_TRUE(Window->ConsoleIsTerminal());
    Window->ConsoleWrite("\x1b[2J\x1b[H\x1b[93m Name is >");
    EXPECT_EQ(Record.Opens, 1);
    EXPECT_EQ(Record.LastWidth, TextPictureWidth);
    EXPECT_EQ(Record.LastHeight, TextPictureHeight);

    Record.Events = {Text("r"), Text("x"), Key(SDLK_BACKSPACE), Text("e"), Key(SDLK_UP), Text("c"), Key(SDLK_RETURN),
                     Text("left over")};
    EXPECT_EQ(Window->ConsoleReadLine(), "rec");

    std::string reason;
    ASSERT_TRUE(Window->OpenDisplay(reason));
    EXPECT_EQ(Record.LastHeight, ScreenHeight);
    Window->CloseDisplay();   // back to the text screen; the window stays
    EXPECT_EQ(Record.LastHeight, TextPictureHeight);
    EXPECT_EQ(Record.Closes, 0);

    // The report's last key: what was typed before is dropped, a click counts.
    Record.Events = {Text("typed during the game"), Later(), Click(600, 500)};
    Window->ConsoleReadKey();
    EXPECT_TRUE(Record.Events.empty());
    EXPECT_EQ(CurrentClickMeaning(), ClickMeaning::Nothing);
}

TEST_F(WindowBackendOnFake, ConsoleFallsBackToTheTerminalWithoutADisplay) {
    Record.OpenFails = true;
    Make(true);
    ::testing::internal::CaptureStdout();
    Window->ConsoleWrite("EGA/VGA: no display\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "EGA/VGA: no display\n");
    std::string reason;
    EXPECT_FALSE(Window->OpenDisplay(reason));
    EXPECT_EQ(reason, "no display to open a window on");
}

TEST_F(WindowBackendOnFake, LosingTheDisplayIsAQuitAndTouchesItNoMore) {
    Make(true);
    Window->ConsoleWrite("before");
    std::string reason;
    ASSERT_TRUE(Window->OpenDisplay(reason));
    const int shows = Record.Shows;
    Record.Lost = true;
    Record.Events = {Text("a")};
    ::testing::internal::CaptureStderr();
    Window->WaitForKey();   // returns at once, with nothing read
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zamu: the display went away\n");
    EXPECT_TRUE(QuitPending());
    EXPECT_EQ(Window->ReadKey(), EnterKey);
    EXPECT_EQ(Record.Events.size(), 1u);
    SetColor(3);
    Line(0, 0, 100, 100);
    Window->IdleFor(5);
    EXPECT_EQ(Record.Shows, shows);
    Window->CloseDisplay();
    // The closing report goes to the terminal.
    ::testing::internal::CaptureStdout();
    Window->ConsoleWrite("report\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "report\n");
}

// The picture of a text screen that was given these writes.
std::vector<uint8_t> TextPictureOf(const std::vector<std::string>& writes) {
    TextScreen screen;
    for (const std::string& text : writes) screen.Write(text);
    std::vector<uint8_t> picture(static_cast<size_t>(TextPictureWidth) * TextPictureHeight);
    screen.Render(picture.data());
    return picture;
}

// A menu user sees no standard error: with the console in the window, a problem line is shown on
// the text screen (on a line of its own), and it stays there until the next key, which neither
// the graphics nor a cleared screen replace before it comes.
TEST_F(WindowBackendOnFake, ProblemLinesStayOnTheTextScreenUntilTheNextKey) {
    const std::string problem = "zamu: record file /no/such/folder/games.txt: No such file or directory";
    Make(true);
    Window->ConsoleWrite("          Name is >");
    Window->ProblemReported(problem);
    EXPECT_EQ(Record.LastPicture, TextPictureOf({"          Name is >", "\n", problem + "\n"}));

    // The graphics wait for a key pressed after the line came; what was typed before is no answer.
    Record.Events = {Text("typed before"), Later(), Text("k"), Later(), Text("x")};
    std::string reason;
    ASSERT_TRUE(Window->OpenDisplay(reason));
    EXPECT_EQ(Record.LastHeight, ScreenHeight);
    EXPECT_EQ(Window->ReadKey(), 'x') << "the key that took the line away is nobody else's";

    // Said while the graphics are shown: on the text screen when it comes back, and a clear of
    // the screen (the closing report) waits for a key too.
    const int shows = Record.Shows;
    Window->ProblemReported(problem);
    EXPECT_EQ(Record.Shows, shows);
    Window->CloseDisplay();
    EXPECT_EQ(Record.LastPicture, TextPictureOf({"          Name is >", "\n", problem + "\n", problem + "\n"}));
    Record.Events = {Later(), Click(600, 300)};
    Window->ConsoleWrite("\x1b[2J\x1b[H report");
    EXPECT_TRUE(Record.Events.empty()) << "the clear waited for the click";
    EXPECT_EQ(Record.LastPicture, TextPictureOf({"\x1b[2J\x1b[H report"}));

    // No problem shown: nothing waits.
    Record.Events = {Text("y")};
    ASSERT_TRUE(Window->OpenDisplay(reason));
    EXPECT_EQ(Window->ReadKey(), 'y');
}

// The window destroyed while a problem line waits for its key: the run ends as a quit, with the
// report on the terminal, not as a machine without a display.
TEST_F(WindowBackendOnFake, WindowLostWhileAProblemLineWaitsIsAQuit) {
    Make(true);
    Window->ConsoleWrite("          Name is >");
    Window->ProblemReported("zamu: record file x: reason");
    Record.Lost = true;
    std::string reason;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Window->OpenDisplay(reason)) << reason;
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(QuitPending());
    Window->CloseDisplay();
    ::testing::internal::CaptureStdout();
    Window->ConsoleWrite("report\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "report\n");
}

// On the terminal the line is on standard error alone.
TEST_F(WindowBackendOnFake, ProblemLinesOnTheTerminalAreNotRepeated) {
    Open();
    ::testing::internal::CaptureStdout();
    Window->ProblemReported("zamu: record file x: reason");
    Window->CloseDisplay();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Record.Closes, 1);
}

}  // namespace
}  // namespace zamu
