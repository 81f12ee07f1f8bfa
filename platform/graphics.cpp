// Opening and closing the graphics surface on the installed backend's display.
#include "platform/backend.h"
#include "platform/platform_state.h"
#include "platform/surface.h"

namespace zamu {

// Returns 0 or GraphNoDisplay and keeps the same code for GraphResult. InitGraph takes only a
// result below zero as failure, so GraphNoDisplay must stay negative.
int RegisterDisplayDriver() {
    std::string reason;
    if (!Platform().OpenDisplay(reason)) {
        Plat.DisplayRegistered = false;
        Plat.DisplayFailure = reason.empty() ? "no display to open a window on" : reason;
        Plat.LastGraphResult = GraphNoDisplay;
        return GraphNoDisplay;
    }
    Plat.DisplayRegistered = true;
    Plat.LastGraphResult = 0;
    return 0;
}

// Opens the display first when no driver was registered before.
void InitGraph() {
    if (!Plat.DisplayRegistered && RegisterDisplayDriver() < 0) return;
    Surface.Open = true;
    Plat.LastGraphResult = 0;
    ClearDevice();
}

int GraphResult() { return Plat.LastGraphResult; }

std::string GraphErrorMsg(int code) {
    if (code == 0) return "no error";
    // The reason kept by the last failed registration, not a fixed text for the code.
    if (code == GraphNoDisplay) return Plat.DisplayFailure;
    return "graphics error " + std::to_string(code);
}

void SetScreenshotFile(const std::string& path) { Plat.ScreenshotFile = path; }

void WriteRequestedScreenshot() {
    if (!Plat.ScreenshotFile.empty()) WriteScreenPng(Plat.ScreenshotFile);
}

// The picture is written first, while the surface still counts as open. Both flags are cleared at
// the end, so a second call does nothing.
void CloseGraph() {
    if (Surface.Open) WriteRequestedScreenshot();
    if (Plat.DisplayRegistered) Platform().CloseDisplay();
    Plat.DisplayRegistered = false;
    Surface.Open = false;
}

}  // namespace zamu
