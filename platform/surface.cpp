// The drawing operations on the 640x480 framebuffer of palette indices.
#include <cstdlib>
#include <cstring>

#include "platform/platform_state.h"
#include "platform/surface.h"

namespace zamu {

namespace {

constexpr uint8_t PaletteIndex(int color) { return static_cast<uint8_t>(color & 0x0F); }

bool OnScreen(int x, int y) { return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight; }

// Sets one pixel without counting a change; the operations count once each.
void Plot(int x, int y, uint8_t color) {
    if (OnScreen(x, y)) Surface.Pixels[y][x] = color;
}

// Bresenham: an 8-connected run of pixels from the first end point to the second, both drawn.
// An 8-connected outline is enough to hold a 4-connected flood fill.
void DrawLine(int x1, int y1, int x2, int y2, uint8_t color) {
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
        Plot(x, y, color);
        if (x == x2 && y == y2) break;
        const long long twice = 2 * err;
        if (twice >= dy) {
            err += dy;
            x += sx;
        }
        if (twice <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void PlotCircleOctants(int cx, int cy, int x, int y, uint8_t color) {
    Plot(cx + x, cy + y, color);
    Plot(cx - x, cy + y, color);
    Plot(cx + x, cy - y, color);
    Plot(cx - x, cy - y, color);
    Plot(cx + y, cy + x, color);
    Plot(cx - y, cy + x, color);
    Plot(cx + y, cy - x, color);
    Plot(cx - y, cy - x, color);
}

// A fresh stamp for the next fill; the stamps are cleared only when the counter wraps.
uint16_t NextFillStamp() {
    FloodFillWorkspace& work = Plat.Fill;
    if (++work.CurrentStamp == 0) {
        std::memset(work.Stamp, 0, sizeof work.Stamp);
        work.CurrentStamp = 1;
    }
    return work.CurrentStamp;
}

}  // namespace

void ClearDevice() {
    std::memset(Surface.Pixels, 0, sizeof Surface.Pixels);
    ++Surface.Changes;
}

void SetColor(int color) { Surface.Color = PaletteIndex(color); }

void SetLineStyleSolid() {}

void SetTextStyle(int size) { Surface.TextSize = size < 1 ? 1 : size; }

void MoveTo(int x, int y) {
    Surface.CurrentX = x;
    Surface.CurrentY = y;
}

void LineRel(int dx, int dy) {
    const int x2 = Surface.CurrentX + dx;
    const int y2 = Surface.CurrentY + dy;
    DrawLine(Surface.CurrentX, Surface.CurrentY, x2, y2, Surface.Color);
    MoveTo(x2, y2);
    ++Surface.Changes;
}

void Line(int x1, int y1, int x2, int y2) {
    DrawLine(x1, y1, x2, y2, Surface.Color);
    ++Surface.Changes;
}

// Midpoint circle: the eight octants meet pixel to pixel, so the outline is closed.
void Circle(int cx, int cy, int radius) {
    if (radius < 0) return;
    int x = radius, y = 0;
    int err = 1 - radius;
    while (x >= y) {
        PlotCircleOctants(cx, cy, x, y, Surface.Color);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    ++Surface.Changes;
}

void SetFillStyle(int color) { Surface.FillColor = PaletteIndex(color); }

// Every pixel reachable from the seed by steps up, down, left and right over pixels not of the
// border colour takes the fill colour.  An explicit stack, each pixel pushed at most once.
void FloodFill(int x, int y, int border) {
    const uint8_t borderColor = PaletteIndex(border);
    if (!OnScreen(x, y) || Surface.Pixels[y][x] == borderColor) return;
    FloodFillWorkspace& work = Plat.Fill;
    const uint16_t stamp = NextFillStamp();
    size_t top = 0;
    auto visit = [&](int px, int py) {
        if (!OnScreen(px, py) || work.Stamp[py][px] == stamp) return;
        if (Surface.Pixels[py][px] == borderColor) return;
        work.Stamp[py][px] = stamp;
        work.Stack[top++] = static_cast<uint32_t>(py * ScreenWidth + px);
    };
    visit(x, y);
    while (top > 0) {
        const uint32_t at = work.Stack[--top];
        const int px = static_cast<int>(at % ScreenWidth);
        const int py = static_cast<int>(at / ScreenWidth);
        Surface.Pixels[py][px] = Surface.FillColor;
        visit(px + 1, py);
        visit(px - 1, py);
        visit(px, py + 1);
        visit(px, py - 1);
    }
    ++Surface.Changes;
}

void OutTextXY(int x, int y, const std::string& text) {
    const int size = Surface.TextSize;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = FontGlyph(static_cast<unsigned char>(text[i]));
        const int left = x + static_cast<int>(i) * 8 * size;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                if (!(rows[row] & (0x80 >> column))) continue;
                for (int dy = 0; dy < size; ++dy)
                    for (int dx = 0; dx < size; ++dx)
                        Plot(left + column * size + dx, y + row * size + dy, Surface.Color);
            }
        }
    }
    ++Surface.Changes;
}

void PutPixel(int x, int y, int color) {
    Plot(x, y, PaletteIndex(color));
    ++Surface.Changes;
}

int GetPixel(int x, int y) { return OnScreen(x, y) ? Surface.Pixels[y][x] : 0; }

}  // namespace zamu
