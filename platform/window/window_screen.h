// What the window backend needs of a window system, and the arithmetic of a picture shown in a
// window.  The backend decides when to show the picture and what keys and clicks mean; the
// window system (SDL, or a fake one in tests) shows it, delivers events and plays the tone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zamu {

// Where the picture stands in the window, in window pixels.
struct Viewport {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const Viewport&) const = default;
};

// The picture centred in the window at the largest whole scale that fits; when even one to one
// does not fit, the largest size that keeps its aspect.
Viewport FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// The picture pixel under a window pixel; false outside the picture.
bool WindowToPicture(const Viewport& view, int pictureWidth, int pictureHeight, int windowX, int windowY,
                     int& pictureX, int& pictureY);

// Draws the window rows [firstRow, endRow) of the viewport from the picture (palette indices)
// into 32-bit window pixels, each window pixel taking the colour of the picture pixel that
// WindowToPicture gives for it.  pitch is in pixels.
void DrawPictureRows(const uint8_t* picture, int pictureWidth, int pictureHeight, const Viewport& view,
                     const uint32_t palette[16], uint32_t* window, int pitch, int firstRow, int endRow);

// The icon's pixels as 32-bit ARGB (alpha 0 where the picture has transparentColour, else
// opaque in the palette's colour), row after row; empty for indices above 15.
std::vector<uint32_t> IconArgbPixels(const std::vector<uint8_t>& pixels, int transparentColour);

// The window rows [first, end) that show the picture rows [top, bottom].
void WindowRowsOfPictureRows(const Viewport& view, int pictureHeight, int top, int bottom, int& first, int& end);

struct WindowEvent {
    enum class Kind : uint8_t { Other, Quit, Key, Text, LeftClick };
    Kind Type = Kind::Other;
    int32_t Key = 0;             // SDL key code (Key)
    uint16_t Modifiers = 0;      // SDL modifiers (Key)
    bool Repeat = false;         // a key held down (Key)
    std::string Text;            // typed text, UTF-8 (Text)
    int X = 0, Y = 0;            // window pixel (LeftClick)
};

class WindowScreen {
public:
    virtual ~WindowScreen() = default;
    // Opens the window (scale 0: the largest whole scale that fits the screen) and the sound
    // device (without one, tones are silent).
    virtual bool Open(int scale, std::string& reason) = 0;
    virtual void Close() = 0;
    // The display went away (the X server ended), or the window was destroyed under the
    // program: nothing of it may be touched any more.
    virtual bool Lost() = 0;
    // Lost because the window was destroyed (by another program): a close, nothing to report.
    virtual bool Destroyed() { return false; }
    // The next event, waiting at most timeoutMs for one (0: only what is there already).
    // Redrawing after a resize or an expose is the window system's own business.
    virtual bool NextEvent(int timeoutMs, WindowEvent& event) = 0;
    // Shows a picture of palette indices; only what differs from the last one shown is drawn.
    virtual void Show(const uint8_t* pixels, int width, int height) = 0;
    virtual Viewport PictureView() = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void Tone(int hertz) = 0;   // 0: silence
};

std::unique_ptr<WindowScreen> MakeSdlWindowScreen();
std::unique_ptr<Backend> MakeWindowBackendOn(std::unique_ptr<WindowScreen> screen, const BackendSettings& settings);

// F11 and Alt+Enter switch between window and full screen; they never reach the game.
bool IsFullScreenToggle(int32_t sdlKeycode, uint16_t sdlModifiers);

// The window's key codes: an SDL key with its modifiers as the two-read codes of the PC
// keyboard (empty when the key gives a character through text input, or none at all).
std::vector<int> WindowKeyCodes(int32_t sdlKeycode, uint16_t sdlModifiers);
// The codes of typed text (UTF-8): the printable ASCII characters; others are dropped.
std::vector<int> WindowTextCodes(const char* utf8);

}  // namespace zamu
