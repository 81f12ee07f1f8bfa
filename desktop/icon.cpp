// The desktop icon is drawn by the program's own glyph routine on a board cell; the cell's
// colour around the outline becomes transparent, and the glyph is scaled onto the icon square.
#include "desktop/icon.h"

#include <algorithm>

#include "display/board.h"
#include "display/glyphs.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

namespace zamu {

namespace {

constexpr int CellSize = BoardCellSize;
constexpr int IconFile = 1;   // a1, a dark cell: the white glyph stands out on it
constexpr int IconRank = 1;

// A picture of palette indices with its size.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y * Width + x)]; }
    uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

// The cell as the board shows it with the white knight on it.
Picture DrawnCell() {
    ClearDevice();
    DrawSquare(IconFile, IconRank);
    DrawGlyph(Knight, IconFile, IconRank);
    Picture cell{CellSize, CellSize, std::vector<uint8_t>(CellSize * CellSize)};
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x) cell.At(x, y) = Surface.Pixels[CellTop(IconRank) + y][CellLeft(IconFile) + x];
    return cell;
}

// The cell's colour reachable from its edge (4-connected) is the background; a pocket of it
// inside the outline stays, as the board shows it.
void MakeBackgroundTransparent(Picture& cell) {
    const uint8_t background = cell.At(0, 0);
    std::vector<int> pending;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= cell.Width || y >= cell.Height || cell.At(x, y) != background) return;
        cell.At(x, y) = IconTransparentColour;
        pending.push_back(y * cell.Width + x);
    };
    for (int i = 0; i < CellSize; ++i) {
        visit(i, 0), visit(i, CellSize - 1), visit(0, i), visit(CellSize - 1, i);
    }
    while (!pending.empty()) {
        const int x = pending.back() % cell.Width;
        const int y = pending.back() / cell.Width;
        pending.pop_back();
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
}

// The smallest picture that holds every pixel that is not transparent.
Picture CropToGlyph(const Picture& cell) {
    int left = cell.Width, top = cell.Height, right = -1, bottom = -1;
    for (int y = 0; y < cell.Height; ++y)
        for (int x = 0; x < cell.Width; ++x)
            if (cell.At(x, y) != IconTransparentColour) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Picture glyph{right - left + 1, bottom - top + 1, {}};
    glyph.Pixels.resize(static_cast<size_t>(glyph.Width * glyph.Height));
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x) glyph.At(x, y) = cell.At(left + x, top + y);
    return glyph;
}

// Side of the scaled glyph's longer edge: a whole multiple when it fills at least three
// quarters of the room (sharp, even pixels), else the room itself by nearest-pixel scaling.
int ScaledLength(int length, int room) {
    const int whole = room / length;
    if (whole >= 1 && 4 * whole * length >= 3 * room) return whole * length;
    return room;
}

}  // namespace

std::vector<uint8_t> IconPicture(int size) {
    Picture cell = DrawnCell();
    MakeBackgroundTransparent(cell);
    const Picture glyph = CropToGlyph(cell);

    const int margin = size / 16;
    const int longer = std::max(glyph.Width, glyph.Height);
    const int scaledLonger = ScaledLength(longer, size - 2 * margin);
    const int width = glyph.Width * scaledLonger / longer;
    const int height = glyph.Height * scaledLonger / longer;
    const int left = (size - width) / 2;
    const int top = (size - height) / 2;

    Picture icon{size, size, std::vector<uint8_t>(static_cast<size_t>(size * size), IconTransparentColour)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            icon.At(left + x, top + y) = glyph.At(x * glyph.Width / width, y * glyph.Height / height);
    return icon.Pixels;
}

}  // namespace zamu
