// The window backend: the framebuffer shown in a window, keys and clicks from it, tones on the
// sound device, and the console on the terminal or (--console window) as a text screen in the
// window before the graphics open and after they close.
//
// Idle costs nothing: every wait blocks in the window's event queue, and the picture is shown
// only when it has changed.  The search's key test is cheap: it looks at the events every few
// milliseconds and shows a changed picture at most 25 times a second, so the window stays
// drawn, resizable and closable while the computer thinks.
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "platform/window/window_screen.h"

namespace zamu {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto KeyTestPumpInterval = std::chrono::milliseconds(8);
constexpr auto KeyTestShowInterval = std::chrono::milliseconds(40);
// A wait wakes this often even without events, so a quit signal is seen at once.
constexpr int WaitSliceMilliseconds = 100;
constexpr const char* ClearScreenCode = "\x1b[2J";
constexpr size_t KeyBufferLimit = 64;   // codes; further keys are dropped as a full PC buffer drops them

class WindowBackend : public Backend {
public:
    WindowBackend(std::unique_ptr<WindowScreen> screen, const BackendSettings& settings)
        : Screen(std::move(screen)), RequestedScale(settings.Scale), ConsoleInWindow(settings.ConsoleInWindow) {}
    ~WindowBackend() override { CloseWindow(); }

    // A window that went away before the graphics came (while problem lines waited for their
    // key) is a quit on its way, not a machine without a display: the run ends as a quit does.
    bool OpenDisplay(std::string& reason) override {
        HoldProblemsUntilKey();
        if (WindowOpen && !WindowUsable()) return true;
        if (!EnsureWindow(reason)) return false;
        ShowingGraphics = true;
        ShowIfChanged();
        return true;
    }

    // With the console in the window, the window stays and shows the text screen again.
    void CloseDisplay() override {
        ShowingGraphics = false;
        if (ConsoleInWindow && WindowUsable()) {
            ShowPendingProblems();
            ShowIfChanged();
            return;
        }
        CloseWindow();
    }

    bool KeyPressed() override {
        const auto now = SteadyClock::now();
        if (now - LastPump >= KeyTestPumpInterval) Pump(0);
        if (now - LastShow >= KeyTestShowInterval) ShowIfChanged();
        DropStaleClicks(Keys);
        return !Keys.empty();
    }

    void WaitForKey() override {
        for (;;) {
            ShowIfChanged();
            DropStaleClicks(Keys);
            if (!Keys.empty() || QuitPending() || !WindowUsable()) return;
            Pump(WaitSliceMilliseconds);
        }
    }

    // Enter when there is nothing to read (a quit, or no window any more).
    int ReadKey() override {
        WaitForKey();
        return TakeKey();
    }

    std::string ConsoleReadLine() override {
        if (!ConsoleOnScreen()) return ReadConsoleLineFromStdin();
        ProblemsOnScreen = false;   // the keys of the line are the next keys
        LineEditor editor(Text);
        Text.SetCursorShown(true);
        while (!editor.Done()) {
            WaitForKey();
            if (Keys.empty()) break;   // a quit, or the window went away
            editor.Key(TakeKey());
        }
        Text.SetCursorShown(false);
        ShowIfChanged();
        return editor.Line();
    }

    // The last key of the closing report: a new one (what was typed before is dropped); a
    // click counts as a key here too.
    void ConsoleReadKey() override {
        if (!ConsoleOnScreen()) {
            ReadConsoleKeyFromStdin();
            return;
        }
        ProblemsOnScreen = false;
        WaitForNewKey();
    }

    // The text screen takes the console's colour codes, so it counts as a terminal.
    bool ConsoleIsTerminal() override { return ConsoleOnScreen() || StdoutIsTerminal(); }

    void ConsoleWrite(const std::string& text) override {
        if (!ConsoleOnScreen()) {
            WriteToStdout(text);
            return;
        }
        if (text.find(ClearScreenCode) != std::string::npos) HoldProblemsUntilKey();
        Text.Write(text);
        ShowIfChanged();
    }

    // A menu user never sees standard error: the line goes onto the text screen too, at once
    // when it is shown, else when the graphics give way to it again.
    void ProblemReported(const std::string& line) override {
        if (!ConsoleInWindow) return;
        PendingProblems.push_back(line);
        if (!ShowingGraphics && ConsoleOnScreen()) ShowPendingProblems();
    }

    void Sound(int hertz) override {
        if (WindowUsable()) Screen->Tone(hertz);
    }
    void NoSound() override { Sound(0); }

    TimeOfDay Now() override { return LocalTimeOfDay(); }

    void IdleStep() override { IdleFor(1); }

    void IdleFor(int milliseconds) override {
        const auto end = SteadyClock::now() + std::chrono::milliseconds(milliseconds);
        ShowIfChanged();
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
            if (left <= 0 || QuitPending() || !WindowUsable()) return;
            Pump(static_cast<int>(left));
        }
    }

private:
    bool WindowUsable() {
        if (!WindowOpen) return false;
        if (!Screen->Lost()) return true;
        if (!LossReported) {
            // Losing the display is a quit: the record is complete, the report goes to the
            // terminal.  A window destroyed under the program is closed, as by its close button.
            LossReported = true;
            if (!Screen->Destroyed()) {
                std::fputs("zamu: the display went away\n", stderr);
                std::fflush(stderr);
            }
            RequestQuit();
        }
        return false;
    }

    bool EnsureWindow(std::string& reason) {
        if (WindowOpen) return WindowUsable();
        if (Screen->Lost()) return false;
        if (!Screen->Open(RequestedScale, reason)) return false;
        WindowOpen = true;
        Shown = false;
        return true;
    }

    void CloseWindow() {
        if (!WindowOpen) return;
        WindowOpen = false;
        Screen->Close();
    }

    // The console goes into the window when asked for and while the window can be had; when it
    // cannot (no display, or the display went away), it is the terminal's.
    bool ConsoleOnScreen() {
        if (!ConsoleInWindow) return false;
        std::string reason;
        if (EnsureWindow(reason)) return true;
        ConsoleInWindow = false;
        return false;
    }

    void ShowPendingProblems() {
        if (PendingProblems.empty()) return;
        if (Text.CursorColumn() != 0) Text.Write("\n");
        for (const std::string& line : PendingProblems) Text.Write(line + "\n");
        PendingProblems.clear();
        ProblemsOnScreen = true;
        ShowIfChanged();
    }

    // The problem lines stay on the text screen until the next key: neither the graphics nor a
    // cleared screen replace them before it (a quit does not wait).
    void HoldProblemsUntilKey() {
        if (!ProblemsOnScreen) return;
        ProblemsOnScreen = false;
        if (!WindowUsable()) return;
        WaitForNewKey();
    }

    // A key pressed from now on (what was typed before is dropped); a click counts as one.
    void WaitForNewKey() {
        ClickMeaningScope clicks(ClickMeaning::AnyKey);
        ShowIfChanged();
        Pump(0);
        Keys.clear();
        WaitForKey();
        Keys.clear();
    }

    int TakeKey() {
        if (Keys.empty()) return EnterKey;
        const int key = Keys.front();
        Keys.pop_front();
        return key;
    }

    void Pump(int timeoutMilliseconds) {
        LastPump = SteadyClock::now();
        if (!WindowUsable()) return;
        WindowEvent event;
        if (!Screen->NextEvent(timeoutMilliseconds, event)) return;
        do {
            HandleEvent(event);
        } while (WindowUsable() && Screen->NextEvent(0, event));
    }

    void HandleEvent(const WindowEvent& event) {
        switch (event.Type) {
            case WindowEvent::Kind::Quit: RequestQuit(); break;
            case WindowEvent::Kind::Key:
                if (IsFullScreenToggle(event.Key, event.Modifiers)) {
                    if (!event.Repeat) Screen->ToggleFullScreen();
                    break;
                }
                QueueKeys(WindowKeyCodes(event.Key, event.Modifiers));
                break;
            case WindowEvent::Kind::Text: QueueKeys(WindowTextCodes(event.Text.c_str())); break;
            case WindowEvent::Kind::LeftClick: QueueClick(event.X, event.Y); break;
            case WindowEvent::Kind::Other: break;
        }
    }

    void QueueKeys(const std::vector<int>& codes) {
        if (codes.empty() || Keys.size() + codes.size() > KeyBufferLimit) return;
        Keys.insert(Keys.end(), codes.begin(), codes.end());
    }

    void QueueClick(int windowX, int windowY) {
        int x = 0, y = 0;
        const int height = ShowingGraphics ? ScreenHeight : TextPictureHeight;
        if (!WindowToPicture(Screen->PictureView(), ScreenWidth, height, windowX, windowY, x, y)) return;
        const int code = TranslateClick(x, y);
        if (code >= 0) QueueKeys({code});
    }

    // Shows the picture of the moment (the graphics or the text screen) if it differs from
    // the one shown last.
    void ShowIfChanged() {
        LastShow = SteadyClock::now();
        if (!WindowUsable()) return;
        const uint32_t changes = ShowingGraphics ? Surface.Changes : Text.Changes();
        if (Shown && changes == ShownChanges && ShowingGraphics == ShownGraphics) return;
        if (ShowingGraphics) {
            Screen->Show(&Surface.Pixels[0][0], ScreenWidth, ScreenHeight);
        } else {
            Text.Render(TextPicture);
            Screen->Show(TextPicture, TextPictureWidth, TextPictureHeight);
        }
        Shown = true;
        ShownChanges = changes;
        ShownGraphics = ShowingGraphics;
    }

    std::unique_ptr<WindowScreen> Screen;
    const int RequestedScale;
    bool ConsoleInWindow;
    bool WindowOpen = false;
    bool LossReported = false;
    bool ShowingGraphics = false;
    bool Shown = false;
    bool ShownGraphics = false;
    uint32_t ShownChanges = 0;
    SteadyClock::time_point LastPump{};
    SteadyClock::time_point LastShow{};
    std::deque<int> Keys;
    TextScreen Text;
    std::vector<std::string> PendingProblems;   // reported while the graphics were shown
    bool ProblemsOnScreen = false;              // problem lines shown, no key since
    uint8_t TextPicture[TextPictureHeight * TextPictureWidth] = {};
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackendOn(std::unique_ptr<WindowScreen> screen, const BackendSettings& settings) {
    return std::make_unique<WindowBackend>(std::move(screen), settings);
}

std::unique_ptr<Backend> MakeWindowBackend(const BackendSettings& settings) {
    return MakeWindowBackendOn(MakeSdlWindowScreen(), settings);
}

}  // namespace zamu
