// The platform's shared instances and their reset.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/devices.h"
#include "platform/keyboard.h"
#include "platform/platform_state.h"
#include "platform/surface.h"

namespace zamu {

SurfaceState Surface;
PlatformState Plat;

void SetWindowIcon(int size, std::vector<uint8_t> pixels, int transparentColour) {
    // The test on size comes first, so a negative size is never cast; size 32 needs exactly 1024
    // pixels, and a mismatch stores size 0 with no pixels.
    const bool fits = size > 0 && pixels.size() == static_cast<size_t>(size) * static_cast<size_t>(size);
    Plat.IconSize = fits ? size : 0;
    Plat.IconPixels = fits ? std::move(pixels) : std::vector<uint8_t>{};
    Plat.IconTransparentColour = transparentColour;
}

void ResetPlatformState() {
    Surface = SurfaceState{};
    PrinterClose();
    // Plat is reset field by field, so a new field needs its own line; Fill keeps its stamps and
    // counter, which carry on together.
    Plat.DisplayRegistered = false;
    Plat.LastGraphResult = 0;
    Plat.DisplayFailure.clear();
    Plat.ScreenshotFile.clear();
    Plat.QuitRequestPending = 0;
    Plat.QuitThrown = false;
    Plat.Clicks = ClickMeaning::Nothing;
    Plat.Waiting = WaitKind::Play;
    Plat.ConsoleLineTooLong = false;
    Plat.SharedFileStep = nullptr;
    Plat.DisplayGone.store(false);
    Plat.WindowDestroyed.store(false);
    Plat.WatchedXWindow = 0;
    Plat.PreviousXErrorHandler = nullptr;
    // Size 0 fails the fit test, which empties the icon.
    SetWindowIcon(0, {}, -1);
    // A fixed seed makes the random sequence repeat after each reset.
    Plat.RandomGenerator.seed(5489u);
    SetClockSource(nullptr);
}

}  // namespace zamu
