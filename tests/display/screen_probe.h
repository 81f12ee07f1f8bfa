// Helpers shared by the board, glyph, move application and setup tests: pixels read straight
// from the surface and a fake backend that photographs the screen at the first clock reading
// of a pause. Their positions come from tests/support/positions.h.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "control/state.h"
#include "display/board.h"
#include "platform/backend.h"
#include "platform/surface.h"
#include "rules/position.h"
#include "tests/support/fake_backend.h"
#include "tests/support/positions.h"

namespace zamu::testing {

using Picture = std::vector<uint8_t>;   // ScreenWidth * ScreenHeight palette indices

inline Picture TakePicture() {
    const auto* first = &Surface.Pixels[0][0];
    return Picture(first, first + ScreenWidth * ScreenHeight);
}

inline int PixelOf(const Picture& picture, int x, int y) { return picture[y * ScreenWidth + x]; }
inline int Pixel(int x, int y) { return Surface.Pixels[y][x]; }

inline void FillScreen(uint8_t color) { std::memset(Surface.Pixels, color, sizeof Surface.Pixels); }

constexpr int DarkSquare = 6;
constexpr int LightSquare = 7;
inline int CellColour(Square sq) { return (FileOf(sq) + RankOf(sq)) % 2 == 0 ? DarkSquare : LightSquare; }
inline int CellX(Square sq) { return CellLeft(FileOf(sq)); }
inline int CellY(Square sq) { return CellTop(RankOf(sq)); }
// A pixel of a cell, by its offset from the cell's top-left corner.
inline int CellPixel(Square sq, int dx, int dy) { return Pixel(CellX(sq) + dx, CellY(sq) + dy); }

// The distance of a cell offset from the cell's edge: 0 for the outermost ring.
inline int RingOf(int dx, int dy) { return std::min({dx, dy, 54 - dx, 54 - dy}); }

// Draws the whole board the way the start of a game does.
inline void DrawWholeBoard() {
    for (int rank = 8; rank >= 1; --rank)
        for (int file = 1; file <= 8; ++file) DrawPieceOnSquare(SquareOf(file, rank));
}

// Photographs the screen at the first clock reading, which a pause makes before it waits.
class SnapshotBackend : public FakeBackend {
public:
    Picture DuringPause;
    TimeOfDay Now() override {
        if (DuringPause.empty()) DuringPause = TakePicture();
        return FakeBackend::Now();
    }
};

inline SnapshotBackend& InstallSnapshotBackend() {
    auto backend = std::make_unique<SnapshotBackend>();
    SnapshotBackend& ref = *backend;
    SetBackend(std::move(backend));
    ResetAllState();
    return ref;
}

}  // namespace zamu::testing
