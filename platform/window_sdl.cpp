// The window backend: the framebuffer shown in an SDL window (scaled to fit, aspect kept), keys
// from the window, square-wave tones on the sound device, the terminal as the console.
//
// The window must never look hung: every key test and every wait step pumps its events, and the
// picture is presented at every wait step and about 60 times a second from key tests.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>

#include "platform/platform_internal.h"

namespace zamu {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr uint32_t ArgbPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

constexpr auto PumpInterval = std::chrono::milliseconds(1);
constexpr auto KeyTestPresentInterval = std::chrono::milliseconds(16);
constexpr size_t KeyBufferLimit = 64;   // codes; further keys are dropped as a full PC buffer drops them
constexpr int16_t ToneAmplitude = 4000;

class WindowBackend : public Backend {
public:
    explicit WindowBackend(const Options& options) : RequestedScale(options.Scale) {}
    ~WindowBackend() override { CloseDisplay(); }

    bool OpenDisplay(std::string& reason) override {
        if (DisplayOpen) return true;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // SIGINT and SIGTERM are the program's
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = SDL_GetError();
            return false;
        }
        if (OnlyAnInvisibleDisplay()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            reason = "no display to open a window on";
            return false;
        }
        if (!CreateWindow(reason)) {
            DestroyWindow();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        DisplayOpen = true;
        SDL_StartTextInput();
        OpenAudio();
        Present();
        return true;
    }

    void CloseDisplay() override {
        if (!DisplayOpen) return;
        DisplayOpen = false;
        CloseAudio();
        SDL_StopTextInput();
        DestroyWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    bool KeyPressed() override {
        const auto now = SteadyClock::now();
        if (now - LastPump >= PumpInterval) PumpEvents();
        if (now - LastPresent >= KeyTestPresentInterval) Present();
        return !Keys.empty();
    }

    void WaitForKey() override {
        for (;;) {
            PumpEvents();
            if (!Keys.empty() || QuitPending() || !DisplayOpen) return;
            Present();
            SleepAboutOneMillisecond();
        }
    }

    // Enter when there is nothing to read (a quit, or no window any more).
    int ReadKey() override {
        WaitForKey();
        if (Keys.empty()) return 13;
        const int key = Keys.front();
        Keys.pop_front();
        return key;
    }

    std::string ConsoleReadLine() override { return ReadConsoleLineFromStdin(); }
    void ConsoleReadKey() override { ReadConsoleKeyFromStdin(); }
    bool ConsoleIsTerminal() override { return StdoutIsTerminal(); }
    void ConsoleWrite(const std::string& text) override { WriteToStdout(text); }

    void Sound(int hertz) override { ToneHertz.store(std::clamp(hertz, 0, 20000)); }
    void NoSound() override { ToneHertz.store(0); }

    TimeOfDay Now() override { return LocalTimeOfDay(); }

    void IdleStep() override {
        PumpEvents();
        Present();
        SleepAboutOneMillisecond();
    }

private:
    // With no real display SDL falls back to a driver whose windows nobody sees; the program
    // would then wait for keys that can never come.  Such a driver counts only when it was asked
    // for by name (SDL_VIDEODRIVER).
    static bool OnlyAnInvisibleDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver) return true;
        const std::string name = driver;
        if (name != "offscreen" && name != "dummy") return false;
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        return !requested || name != requested;
    }

    // The largest whole scale whose window fits the usable screen, title bar included.
    int ChooseScale() const {
        if (RequestedScale > 0) return RequestedScale;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        constexpr int TitleBarAllowance = 40;
        const int scale = std::min(usable.w / ScreenWidth, (usable.h - TitleBarAllowance) / ScreenHeight);
        return std::max(scale, 1);
    }

    bool CreateWindow(std::string& reason) {
        const int scale = ChooseScale();
        Window = SDL_CreateWindow("ZAMU", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
                                  ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!Window) {
            reason = SDL_GetError();
            return false;
        }
        // No vsync: a present must never hold up the search's key test.
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED);
        if (!Renderer) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
        if (!Renderer) {
            reason = SDL_GetError();
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_RenderSetLogicalSize(Renderer, ScreenWidth, ScreenHeight);   // letterboxed, aspect kept
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    ScreenWidth, ScreenHeight);
        if (!Texture) {
            reason = SDL_GetError();
            return false;
        }
        TextureCurrent = false;
        return true;
    }

    void DestroyWindow() {
        if (Texture) SDL_DestroyTexture(Texture);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        Texture = nullptr;
        Renderer = nullptr;
        Window = nullptr;
    }

    void PumpEvents() {
        LastPump = SteadyClock::now();
        if (!DisplayOpen) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandleEvent(event);
    }

    void HandleEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestQuit();
                break;
            case SDL_KEYDOWN: QueueKeys(WindowKeyCodes(event.key.keysym.sym, event.key.keysym.mod)); break;
            case SDL_TEXTINPUT: QueueKeys(WindowTextCodes(event.text.text)); break;
            default: break;
        }
    }

    void QueueKeys(const std::vector<int>& codes) {
        if (codes.empty() || Keys.size() + codes.size() > KeyBufferLimit) return;
        Keys.insert(Keys.end(), codes.begin(), codes.end());
    }

    // The 8-bit framebuffer goes into the texture only when it has changed since the last time.
    void Present() {
        LastPresent = SteadyClock::now();
        if (!DisplayOpen) return;
        if (!TextureCurrent || Surface.Changes != PresentedChanges) UploadFramebuffer();
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
        SDL_RenderPresent(Renderer);
    }

    void UploadFramebuffer() {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(Texture, nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
            for (int x = 0; x < ScreenWidth; ++x) row[x] = ArgbPalette[Surface.Pixels[y][x] & 0x0F];
        }
        SDL_UnlockTexture(Texture);
        PresentedChanges = Surface.Changes;
        TextureCurrent = true;
    }

    // Without a sound device the program plays silently.
    void OpenAudio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &WindowBackend::AudioCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (AudioDevice == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        AudioRate = obtained.freq > 0 ? obtained.freq : 44100;
        SDL_PauseAudioDevice(AudioDevice, 0);
    }

    void CloseAudio() {
        if (AudioDevice == 0) return;
        SDL_CloseAudioDevice(AudioDevice);
        AudioDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void AudioCallback(void* backend, Uint8* stream, int length) {
        static_cast<WindowBackend*>(backend)->FillTone(reinterpret_cast<int16_t*>(stream),
                                                      static_cast<size_t>(length) / sizeof(int16_t));
    }

    // Runs on the audio thread: only ToneHertz is shared with the program.
    void FillTone(int16_t* samples, size_t count) {
        const int hertz = ToneHertz.load();
        if (hertz <= 0) {
            std::fill(samples, samples + count, int16_t{0});
            TonePhase = 0;
            return;
        }
        const double step = static_cast<double>(hertz) / AudioRate;
        for (size_t i = 0; i < count; ++i) {
            samples[i] = TonePhase < 0.5 ? ToneAmplitude : static_cast<int16_t>(-ToneAmplitude);
            TonePhase += step;
            if (TonePhase >= 1.0) TonePhase -= 1.0;
        }
    }

    const int RequestedScale;
    bool DisplayOpen = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    bool TextureCurrent = false;
    uint32_t PresentedChanges = 0;
    SteadyClock::time_point LastPump{};
    SteadyClock::time_point LastPresent{};
    std::deque<int> Keys;

    SDL_AudioDeviceID AudioDevice = 0;
    int AudioRate = 44100;
    std::atomic<int> ToneHertz{0};
    double TonePhase = 0;   // audio thread only
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const Options& options) {
    return std::make_unique<WindowBackend>(options);
}

}  // namespace zamu
