// The game executable: options, the machine under the program, then the run itself.
#include <memory>

#include "control/gamelog.h"
#include "control/options.h"
#include "control/program.h"
#include "control/resume.h"
#include "desktop/icon.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/random.h"
#include "platform/surface.h"

namespace {

// The headless backend reads its key script first; a bad script (reported by the backend)
// ends the run before it starts.
bool InstallBackend() {
    const zamu::Options& options = zamu::ProgramOptions;
    const zamu::BackendSettings settings = zamu::BackendSettingsOf(options);
    std::unique_ptr<zamu::Backend> backend =
        options.Headless ? zamu::MakeHeadlessBackend(settings) : zamu::MakeWindowBackend(settings);
    if (!backend) return false;
    zamu::SetBackend(std::move(backend));
    return true;
}

constexpr int BadScriptExit = 2;
constexpr int WindowIconSize = 64;

// The window shows the knight of the installed icons.  Its picture is drawn on the graphics
// surface before anything else is drawn there, and the surface is then put back as it was.
void GiveTheWindowItsIcon() {
    const auto surfaceBefore = std::make_unique<zamu::SurfaceState>(zamu::Surface);
    zamu::SetWindowIcon(WindowIconSize, zamu::IconPicture(WindowIconSize), zamu::IconTransparentColour);
    zamu::Surface = *surfaceBefore;
}

}  // namespace

int main(int argc, char** argv) {
    int code = zamu::ParseOptions(argc, argv);
    if (code >= 0) return code;
    zamu::SetScreenshotFile(zamu::ProgramOptions.ScreenshotFile);
    code = zamu::AcceptGivenPosition(zamu::ProgramOptions.StartFen, zamu::ProgramOptions.MateDepth);
    if (code >= 0) return code;
    if (zamu::ProgramOptions.Resume) {
        code = zamu::PrepareResume(zamu::ProgramOptions.PgnFile);
        if (code >= 0) return code;
    }
    if (!InstallBackend()) return BadScriptExit;
    zamu::ReportResumeNote();
    if (!zamu::ProgramOptions.Headless) GiveTheWindowItsIcon();
    // The random generator is seeded before anything else of the run, as the title screen,
    // the book shuffle and the think driver all draw from it.
    const zamu::Options& options = zamu::ProgramOptions;
    zamu::SeedRandom(options.SeedGiven ? options.Seed : zamu::ClockSeed());
    zamu::InstallQuitSignals();
    zamu::IgnoreBrokenPipes();
    // The printer device is opened once for the whole run; "a232" only decides what goes to it.
    // A path given on the command line that does not exist yet is a file to print into.
    zamu::PrinterOpen(options.PrinterPath, options.PrinterGiven);
    code = zamu::RunProgram();
    zamu::PrinterClose();
    return code;
}
