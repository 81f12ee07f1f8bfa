// The arithmetic of the picture in the window: where it stands, which picture pixel a window
// pixel shows (for drawing and for clicks alike), and the drawing of window rows.
#include <algorithm>
#include <cstring>

#include "platform/keyboard.h"
#include "platform/window/window_screen.h"

namespace zamu {

// The whole scale is the smaller of the two quotients: a 640x400 picture in a 1300x900 window gets
// scale 2, so 1280x800 at (10, 50). An empty picture or window gives an empty viewport, which also
// keeps the divisions from zero.
Viewport FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    const int scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    int width = pictureWidth * scale, height = pictureHeight * scale;
    if (scale < 1) {
        // Below scale 1 the tighter side fills the window and the other follows by proportion, at
        // least one pixel. 640x400 in 320x400 compares 128000 with 256000, so the width is 320 and
        // the height 200.
        if (static_cast<long>(windowWidth) * pictureHeight <= static_cast<long>(windowHeight) * pictureWidth) {
            width = windowWidth;
            height = std::max(1, static_cast<int>(static_cast<long>(windowWidth) * pictureHeight / pictureWidth));
        } else {
            height = windowHeight;
            width = std::max(1, static_cast<int>(static_cast<long>(windowHeight) * pictureWidth / pictureHeight));
        }
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// On false, when the point maps to no picture pixel, pictureX and pictureY keep their old values.
bool WindowToPicture(const Viewport& view, int pictureWidth, int pictureHeight, int windowX, int windowY,
                     int& pictureX, int& pictureY) {
    const int x = PicturePixelAt(windowX - view.X, view.Width, pictureWidth);
    const int y = PicturePixelAt(windowY - view.Y, view.Height, pictureHeight);
    if (x < 0 || y < 0) return false;
    pictureX = x;
    pictureY = y;
    return true;
}

void WindowRowsOfPictureRows(const Viewport& view, int pictureHeight, int top, int bottom, int& first, int& end) {
    const long height = view.Height;
    // Rounding up inverts the rounding down in DrawPictureRows, giving the first window row that
    // shows picture row top or a later one. With 400 picture rows in 200 window rows, row 3 alone
    // gives 2 to 2, an empty range, because window rows 1 and 2 show picture rows 2 and 4.
    first = view.Y + static_cast<int>((top * height + pictureHeight - 1) / pictureHeight);
    end = view.Y + static_cast<int>(((bottom + 1) * height + pictureHeight - 1) / pictureHeight);
}

namespace {

void DrawOneRow(const uint8_t* source, int pictureWidth, const Viewport& view, const uint32_t palette[16],
                uint32_t* row) {
    uint32_t* out = row + view.X;
    if (view.Width % pictureWidth == 0) {
        const int scale = view.Width / pictureWidth;
        for (int x = 0; x < pictureWidth; ++x) {
            const uint32_t colour = palette[source[x] & 0x0F];
            for (int i = 0; i < scale; ++i) *out++ = colour;
        }
        return;
    }
    for (int x = 0; x < view.Width; ++x)
        out[x] = palette[source[static_cast<long>(x) * pictureWidth / view.Width] & 0x0F];
}

}  // namespace

void DrawPictureRows(const uint8_t* picture, int pictureWidth, int pictureHeight, const Viewport& view,
                     const uint32_t palette[16], uint32_t* window, int pitch, int firstRow, int endRow) {
    // Clipping to the view also leaves the loop empty for a zero height, so the division by
    // view.Height is never reached.
    firstRow = std::max(firstRow, view.Y);
    endRow = std::min(endRow, view.Y + view.Height);
    // Starting at -1 makes the first row come from the picture; the row above it lies outside this
    // call's range and may hold old pixels.
    int previousSourceRow = -1;
    for (int y = firstRow; y < endRow; ++y) {
        const int sourceRow = static_cast<int>(static_cast<long>(y - view.Y) * pictureHeight / view.Height);
        uint32_t* row = window + static_cast<long>(y) * pitch;
        if (sourceRow == previousSourceRow) {   // a whole scale repeats the row above
            std::memcpy(row + view.X, row - pitch + view.X, static_cast<size_t>(view.Width) * sizeof(uint32_t));
        } else {
            DrawOneRow(picture + static_cast<long>(sourceRow) * pictureWidth, pictureWidth, view, palette, row);
        }
        previousSourceRow = sourceRow;
    }
}

}  // namespace zamu
