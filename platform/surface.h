// The graphics surface: a 640x480 framebuffer of palette indices 0..15, the drawing calls the
// program makes on it, the built-in font and the PNG pictures of it.  Every backend draws into
// the same memory; the window and the page show it, the headless run writes it as PNG on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zamu {

// The 16 colours of the standard palette, by the names the program uses.
enum Colour : int {
    Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
    DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
    LightMagenta = 13, Yellow = 14, BrightWhite = 15
};

// The standard 16-colour palette as red, green, blue: the window shows it, the PNG pictures
// carry it.
inline constexpr uint8_t PaletteRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct SurfaceState {
    uint8_t Pixels[ScreenHeight][ScreenWidth] = {};
    uint8_t Color = 15;       // colour of lines, circles and text
    uint8_t FillColor = 15;   // colour of flood fills (always the solid pattern)
    int TextSize = 1;         // 8x8 font scaled by 1, 2 or 5
    int CurrentX = 0;         // current position, moved by MoveTo and LineRel
    int CurrentY = 0;
    bool Open = false;
    uint32_t Changes = 0;     // bumped by every drawing operation, so a window knows when to present
};
extern SurfaceState Surface;

// Driver registration and opening, as the program's start-up expects them.
int RegisterDisplayDriver();             // >= 0 success, negative failure (see GraphErrorMsg)
void InitGraph();                        // opens the surface; GraphResult() tells how it went
int GraphResult();                       // 0 = ok, negative = error of the last operation
std::string GraphErrorMsg(int code);     // the reason, e.g. "no display to open a window on"
void CloseGraph();                       // back to the console; writes the screenshot if asked

// The PNG file the picture is written to when the graphics close, or when a headless run ends
// ("" = none; --screenshot).
void SetScreenshotFile(const std::string& path);
// Writes that picture if one was asked for.
void WriteRequestedScreenshot();

void ClearDevice();                      // whole screen to colour 0
void SetColor(int color);
void SetLineStyleSolid();                // solid, one pixel wide (the only style there is)
void SetTextStyle(int size);             // built-in 8x8 font, horizontal, size 1, 2 or 5
void MoveTo(int x, int y);
void LineRel(int dx, int dy);            // both end points drawn, current position moves to the end
void Line(int x1, int y1, int x2, int y2);  // absolute; current position unchanged
void Circle(int x, int y, int radius);   // closed outline
void SetFillStyle(int color);            // solid pattern in that colour
void FloodFill(int x, int y, int border);   // 4-connected over pixels not of colour border
void OutTextXY(int x, int y, const std::string& text);  // only the character pixels are set
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);              // 0..15; 0 outside the screen

// The bitmap of one printable ASCII character (32..126) of the built-in font: row 0 is the
// top row, bit 7 of a row is its leftmost pixel.  Other codes give an empty cell.
const uint8_t* FontGlyph(unsigned char c);

// Writes the framebuffer as a 640x480 PNG with the standard 16-colour palette.
bool WriteScreenPng(const std::string& path);
// Writes a width x height picture of palette indices 0..15 (row after row) as an 8-bit palette
// PNG with the same palette; pixels of transparentColour are transparent (-1: none is).  False
// for a size that does not match the pixels, an index above 15, or a file that cannot be written.
bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     int transparentColour = -1);

}  // namespace zamu
