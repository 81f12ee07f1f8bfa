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

void ResetPlatformState() {
    Surface = SurfaceState{};
    PrinterClose();
    Plat.DisplayRegistered = false;
    Plat.LastGraphResult = 0;
    Plat.DisplayFailure.clear();
    Plat.ScreenshotFile.clear();
    Plat.QuitRequestPending = 0;
    Plat.QuitThrown = false;
    Plat.Clicks = ClickMeaning::Nothing;
    Plat.DisplayGone.store(false);
    Plat.RandomGenerator.seed(5489u);
    SetClockSource(nullptr);
}

}  // namespace zamu
