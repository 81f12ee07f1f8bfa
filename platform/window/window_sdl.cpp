// The window on SDL: a resizable window whose own surface gets the picture, scaled by whole
// numbers where it fits and letterboxed; square-wave tones on the sound device.
//
// Why the window surface and no renderer: a renderer (accelerated or software) redraws and
// presents the whole window at every show and brings threads of its own, where the surface
// lets only the rows that changed be drawn and sent to the display (the search's position
// count is a few rows), with no thread at all.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/program_name.h"
#include "platform/surface.h"
#include "platform/window/window_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>   // after the program's headers: it brings Xlib's macros
#include <dlfcn.h>

namespace zamu {

namespace {

constexpr int16_t ToneAmplitude = 4000;
constexpr uint64_t AudioIdleMilliseconds = 3000;

// ---------------------------------------------------------------------------------------------
// Losing the X display.  Xlib's default answer to a broken connection is to print a line and
// call exit() from inside whatever call noticed it, so the program's own end never runs (and
// exit() from there can hang in the teardown).  Instead the loss is noted and Xlib is told not
// to end the process; the program then ends as a quit does, touching the display no more.
// ---------------------------------------------------------------------------------------------

int OnXConnectionBroken(Display*) {
    Plat.DisplayGone.store(true);
    RequestQuit();
    return 0;
}

void OnXConnectionBrokenExit(Display*, void*) {}   // returning lets Xlib give up on the display

// ---------------------------------------------------------------------------------------------
// The window destroyed under the program (by another client, e.g. `xdotool windowclose`).
// Every request that still names it fails with BadWindow or BadDrawable, and Xlib's default
// answer to an error is a line and exit() from inside the call.  Such an error is the window
// going away instead: a close, as the window manager's close is; from then on the window is not
// touched, and further errors (requests already on their way) mean nothing.  Other errors go to
// the handler that was there before (SDL's, which ends as Xlib's does).
// ---------------------------------------------------------------------------------------------

int OnXError(Display* display, XErrorEvent* error) {
    if (Plat.WindowDestroyed.load()) return 0;
    const bool aboutTheWindow = error->resourceid == Plat.WatchedXWindow &&
                                (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (aboutTheWindow) {
        Plat.WindowDestroyed.store(true);
        RequestQuit();
        return 0;
    }
    auto previous = reinterpret_cast<XErrorHandler>(Plat.PreviousXErrorHandler);
    return previous ? previous(display, error) : 0;
}

using SetIOErrorHandlerFunction = decltype(&XSetIOErrorHandler);
using SetIOErrorExitHandlerFunction = decltype(&XSetIOErrorExitHandler);
using SetErrorHandlerFunction = decltype(&XSetErrorHandler);
using GetWindowAttributesFunction = decltype(&XGetWindowAttributes);

// The X side of the window, when SDL runs on X11: what the program asks of Xlib itself.
struct XWindowWatch {
    Display* XDisplay = nullptr;
    ::Window XWindow = 0;
    GetWindowAttributesFunction GetAttributes = nullptr;
};

// SDL loads libX11 itself; the handlers are set in that same library.  Without the exit
// handler (an Xlib older than 1.7) the loss of the display cannot be survived and is left to
// Xlib.  The error handler goes in after SDL's, which SDL set when it opened the display.
XWindowWatch WatchTheX11Window(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return {};
    auto setHandler = reinterpret_cast<SetIOErrorHandlerFunction>(dlsym(library, "XSetIOErrorHandler"));
    auto setExitHandler = reinterpret_cast<SetIOErrorExitHandlerFunction>(dlsym(library, "XSetIOErrorExitHandler"));
    if (setHandler && setExitHandler) {
        setHandler(&OnXConnectionBroken);
        setExitHandler(info.info.x11.display, &OnXConnectionBrokenExit, nullptr);
    }
    XWindowWatch watch{info.info.x11.display, info.info.x11.window,
                       reinterpret_cast<GetWindowAttributesFunction>(dlsym(library, "XGetWindowAttributes"))};
    auto setErrorHandler = reinterpret_cast<SetErrorHandlerFunction>(dlsym(library, "XSetErrorHandler"));
    if (setErrorHandler) {
        Plat.WatchedXWindow = watch.XWindow;
        XErrorHandler previous = setErrorHandler(&OnXError);
        if (previous != &OnXError) Plat.PreviousXErrorHandler = reinterpret_cast<void*>(previous);
    }
    dlclose(library);   // SDL still holds it
    return watch;
}

// Without a sound card ALSA writes a screenful of its configuration errors to standard error
// when SDL tries it.  Its error handler is set to one that says nothing, in the library SDL
// then loads (the same one: it stays loaded from here on).
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaErrors() {
    if (Plat.AlsaErrorsSilenced) return;
    Plat.AlsaErrorsSilenced = true;
    void* library = dlopen("libasound.so.2", RTLD_LAZY);
    if (!library) return;
    using SetHandlerFunction = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    auto setHandler = reinterpret_cast<SetHandlerFunction>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&SilentAlsaError);
}

// ---------------------------------------------------------------------------------------------

class SdlWindowScreen : public WindowScreen {
public:
    ~SdlWindowScreen() override { Close(); }

    bool Open(int requestedScale, std::string& reason) override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // SIGINT and SIGTERM are the program's
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            reason = SDL_GetError();
            return false;
        }
        // On X11 the window surface goes straight to the display (shared memory), not through
        // an OpenGL texture: with no GPU that is a software rasteriser with a thread per core.
        // Drivers without a surface of their own keep SDL's choice.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (OnlyAnInvisibleDisplay()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            reason = "no display to open a window on";
            return false;
        }
        const int scale = requestedScale > 0 ? requestedScale : LargestScaleThatFits();
        Window = SDL_CreateWindow(ProgramName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * scale,
                                  ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!Window) {
            reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        X11 = WatchTheX11Window(Window);
        ShowIcon();
        // Mouse motion would only wake the waits for nothing.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        SDL_StartTextInput();
        IsOpen = true;
        WholeWindowStale = true;
        return true;
    }

    void Close() override {
        if (!IsOpen) return;
        IsOpen = false;
        CloseAudio();
        if (Lost()) return;   // nothing of the display may be touched; the process ends soon
        SDL_StopTextInput();
        if (Staging) SDL_FreeSurface(Staging);
        Staging = nullptr;
        SDL_DestroyWindow(Window);
        Window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    bool Lost() override { return Plat.DisplayGone.load() || Destroyed(); }
    bool Destroyed() override { return Plat.WindowDestroyed.load(); }

    bool NextEvent(int timeoutMs, WindowEvent& out) override {
        if (!IsOpen || Lost()) return false;
        if (AudioDevice != 0 && ToneHertz.load() == 0 && SDL_GetTicks64() - SilentSince > AudioIdleMilliseconds)
            CloseAudio();
        SDL_Event event;
        const int got = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, timeoutMs) : SDL_PollEvent(&event);
        if (!got || Lost()) return false;
        out = WindowEvent{};
        switch (event.type) {
            case SDL_QUIT: out.Type = WindowEvent::Kind::Quit; break;
            case SDL_WINDOWEVENT: WindowChanged(event.window.event); break;
            case SDL_KEYDOWN:
                out.Type = WindowEvent::Kind::Key;
                out.Key = event.key.keysym.sym;
                out.Modifiers = event.key.keysym.mod;
                out.Repeat = event.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.Type = WindowEvent::Kind::Text;
                out.Text = event.text.text;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                out.Type = WindowEvent::Kind::LeftClick;
                out.X = event.button.x;
                out.Y = event.button.y;
                break;
            default: break;
        }
        return true;
    }

    void Show(const uint8_t* pixels, int width, int height) override {
        if (!IsOpen || Lost()) return;
        const bool samePicture = width == ShownWidth && height == ShownHeight;
        int top = 0, bottom = height - 1;
        if (samePicture && !WholeWindowStale && !ChangedRows(pixels, top, bottom)) return;
        if (samePicture && !WholeWindowStale) {   // only the changed band is new
            std::memcpy(&Shadow[static_cast<size_t>(top) * width], pixels + static_cast<size_t>(top) * width,
                        static_cast<size_t>(bottom - top + 1) * width);
        } else {
            Shadow.assign(pixels, pixels + static_cast<size_t>(width) * height);
        }
        ShownWidth = width;
        ShownHeight = height;
        if (!samePicture) WholeWindowStale = true;
        Draw(top, bottom);
    }

    Viewport PictureView() override { return View; }

    void ToggleFullScreen() override {
        if (!IsOpen || Lost()) return;
        const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        Redraw();
    }

    // The sound device is opened at the first tone and closed again after a while of silence,
    // so that its thread does not run while the program waits.
    void Tone(int hertz) override {
        ToneHertz.store(std::clamp(hertz, 0, 20000));
        SilentSince = SDL_GetTicks64();
        if (hertz > 0 && AudioDevice == 0 && !AudioUnavailable) OpenAudio();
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
    static int LargestScaleThatFits() {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        constexpr int TitleBarAllowance = 40;
        const int scale = std::min(usable.w / ScreenWidth, (usable.h - TitleBarAllowance) / ScreenHeight);
        return std::max(scale, 1);
    }

    // The knight of the installed icons, as the window's own (_NET_WM_ICON on X11).
    void ShowIcon() {
        if (Plat.IconSize == 0) return;
        std::vector<uint32_t> argb = IconArgbPixels(Plat.IconPixels, Plat.IconTransparentColour);
        if (argb.empty()) return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), Plat.IconSize, Plat.IconSize, 32,
                                                               Plat.IconSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!icon) return;
        SDL_SetWindowIcon(Window, icon);
        SDL_FreeSurface(icon);
    }

    // A window unmapped may have been destroyed: a request that names it tells (its error goes
    // to OnXError), so a wait does not go on for keys of a window that is no more.
    void CheckTheWindowStillThere() {
        if (!X11.GetAttributes) return;
        XWindowAttributes attributes;
        X11.GetAttributes(X11.XDisplay, X11.XWindow, &attributes);
    }

    void WindowChanged(uint8_t what) {
        if (what == SDL_WINDOWEVENT_HIDDEN) {
            CheckTheWindowStillThere();
        } else if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESIZED) {
            Redraw();
        } else if (what == SDL_WINDOWEVENT_EXPOSED) {
            if (WholeWindowStale) Redraw();
            else SDL_UpdateWindowSurface(Window);
        }
    }

    void Redraw() {
        WholeWindowStale = true;
        if (ShownWidth > 0) Draw(0, ShownHeight - 1);
    }

    // The picture rows that differ from the shown picture, as one band.
    bool ChangedRows(const uint8_t* pixels, int& top, int& bottom) const {
        const size_t rowBytes = static_cast<size_t>(ShownWidth);
        top = 0;
        while (top < ShownHeight && std::memcmp(pixels + top * rowBytes, &Shadow[top * rowBytes], rowBytes) == 0) ++top;
        if (top == ShownHeight) return false;
        bottom = ShownHeight - 1;
        while (bottom > top && std::memcmp(pixels + bottom * rowBytes, &Shadow[bottom * rowBytes], rowBytes) == 0)
            --bottom;
        return true;
    }

    // Draws the picture rows top..bottom (all of the window when it is stale) and sends them
    // to the display.
    void Draw(int top, int bottom) {
        SDL_Surface* target = SDL_GetWindowSurface(Window);
        if (!target || target->w <= 0 || target->h <= 0) return;
        SDL_Surface* canvas = CanvasFor(target);
        if (!canvas) return;
        View = FitPicture(ShownWidth, ShownHeight, target->w, target->h);
        uint32_t palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = SDL_MapRGB(canvas->format, PaletteRgb[i][0], PaletteRgb[i][1], PaletteRgb[i][2]);
        const bool whole = WholeWindowStale;
        int first = 0, end = target->h;
        if (whole) SDL_FillRect(canvas, nullptr, palette[0]);
        else WindowRowsOfPictureRows(View, ShownHeight, top, bottom, first, end);
        if (SDL_MUSTLOCK(canvas)) SDL_LockSurface(canvas);
        DrawPictureRows(Shadow.data(), ShownWidth, ShownHeight, View, palette, static_cast<uint32_t*>(canvas->pixels),
                        canvas->pitch / 4, first, end);
        if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);
        SDL_Rect band{View.X, first, View.Width, end - first};
        if (canvas != target) SDL_BlitSurface(canvas, whole ? nullptr : &band, target, whole ? nullptr : &band);
        if (whole) SDL_UpdateWindowSurface(Window);
        else if (band.h > 0) SDL_UpdateWindowSurfaceRects(Window, &band, 1);
        WholeWindowStale = false;
    }

    // The window's own surface when it has 32-bit pixels, else a 32-bit copy of its size that
    // is blitted onto it.
    SDL_Surface* CanvasFor(SDL_Surface* target) {
        if (target->format->BytesPerPixel == 4) return target;
        if (Staging && (Staging->w != target->w || Staging->h != target->h)) {
            SDL_FreeSurface(Staging);
            Staging = nullptr;
        }
        if (!Staging) {
            Staging = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
            WholeWindowStale = true;
        }
        return Staging;
    }

    // Without a sound device the program plays silently.
    void OpenAudio() {
        SilenceAlsaErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            AudioUnavailable = true;
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        wanted.callback = &SdlWindowScreen::AudioCallback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        AudioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (AudioDevice == 0) {
            AudioUnavailable = true;   // no sound device: silent from now on, without asking again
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


    static void AudioCallback(void* screen, Uint8* stream, int length) {
        static_cast<SdlWindowScreen*>(screen)->FillTone(reinterpret_cast<int16_t*>(stream),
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

    bool IsOpen = false;
    SDL_Window* Window = nullptr;
    XWindowWatch X11;
    SDL_Surface* Staging = nullptr;
    std::vector<uint8_t> Shadow;   // the picture as last shown
    int ShownWidth = 0, ShownHeight = 0;
    bool WholeWindowStale = true;
    Viewport View;

    SDL_AudioDeviceID AudioDevice = 0;
    bool AudioUnavailable = false;
    uint64_t SilentSince = 0;
    int AudioRate = 44100;
    std::atomic<int> ToneHertz{0};
    double TonePhase = 0;   // audio thread only
};

}  // namespace

std::unique_ptr<WindowScreen> MakeSdlWindowScreen() { return std::make_unique<SdlWindowScreen>(); }

}  // namespace zamu
