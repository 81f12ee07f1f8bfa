// The picture in the window: where it stands at every window size, and that a click lands on
// the very picture pixel the window shows there, so a click on a square is that square at every
// scale and letterbox offset.
#include <gtest/gtest.h>

#include <vector>

#include "display/board.h"
#include "platform/keyboard.h"
#include "platform/platform_state.h"
#include "platform/window/window_screen.h"

namespace zamu {
namespace {

struct FitCase {
    int WindowWidth, WindowHeight;
    Viewport Expected;
};

TEST(WindowView, PictureTakesTheLargestWholeScaleThatFitsElseKeepsItsAspect) {
    const FitCase cases[] = {
        {640, 480, {0, 0, 640, 480}},        // one to one
        {1280, 960, {0, 0, 1280, 960}},      // two
        {1920, 1080, {320, 60, 1280, 960}},  // full HD: two, centred
        {1280, 1024, {0, 32, 1280, 960}},    // letterbox above and below
        {2000, 1000, {360, 20, 1280, 960}},  // pillarbox left and right
        {1279, 959, {319, 239, 640, 480}},   // just short of two: one, centred
        {320, 480, {0, 120, 320, 240}},      // smaller than the picture: aspect kept
        {640, 100, {253, 0, 133, 100}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const Viewport view = FitPicture(640, 480, c.WindowWidth, c.WindowHeight);
        EXPECT_EQ(view, c.Expected) << c.WindowWidth << "x" << c.WindowHeight;
    }
    // The console's text screen is 640x400.
    EXPECT_EQ(FitPicture(640, 400, 1280, 960), (Viewport{0, 80, 1280, 800}));
}

// Every window pixel is drawn in the colour of the picture pixel that a click there names.
TEST(WindowView, ClicksNameThePixelTheWindowShows) {
    std::vector<uint8_t> picture(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) picture[y * 640 + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = 0x100u + static_cast<uint32_t>(i);
    for (auto [w, h] : {std::pair{640, 480}, {1280, 1024}, {1920, 1080}, {700, 500}, {500, 700}, {333, 251}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        const Viewport view = FitPicture(640, 480, w, h);
        std::vector<uint32_t> window(static_cast<size_t>(w) * h, 0);
        DrawPictureRows(picture.data(), 640, 480, view, palette, window.data(), w, 0, h);
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 5) {
                int px = 0, py = 0;
                const uint32_t shown = window[static_cast<size_t>(y) * w + x];
                if (!WindowToPicture(view, 640, 480, x, y, px, py)) {
                    ASSERT_EQ(shown, 0u) << "outside the picture at " << x << "," << y;
                    continue;
                }
                ASSERT_EQ(shown, palette[picture[py * 640 + px]]) << x << "," << y;
            }
        }
    }
}

TEST(WindowView, ClickOnASquaresCellIsThatSquareAtEveryScale) {
    for (auto [w, h] : {std::pair{640, 480}, {1280, 960}, {1920, 1080}, {2560, 1440}, {480, 360}}) {
        const Viewport view = FitPicture(640, 480, w, h);
        for (int rank = 1; rank <= 8; ++rank) {
            for (int file = 1; file <= 8; ++file) {
                // Near the cell's corners and at its centre, in window pixels.
                for (auto [fx, fy] : {std::pair{0.05, 0.05}, {0.5, 0.5}, {0.95, 0.95}}) {
                    const double cx = CellLeft(file) + fx * BoardCellSize, cy = CellTop(rank) + fy * BoardCellSize;
                    const int wx = view.X + static_cast<int>(cx * view.Width / 640);
                    const int wy = view.Y + static_cast<int>(cy * view.Height / 480);
                    int px = 0, py = 0;
                    ASSERT_TRUE(WindowToPicture(view, 640, 480, wx, wy, px, py));
                    EXPECT_EQ(SquareAtPixel(px, py), SquareOf(file, rank))
                        << w << "x" << h << " file " << file << " rank " << rank;
                }
            }
        }
        int px = 0, py = 0;
        EXPECT_FALSE(WindowToPicture(view, 640, 480, view.X - 1, view.Y, px, py));
        EXPECT_FALSE(WindowToPicture(view, 640, 480, view.X, view.Y + view.Height, px, py));
    }
}

TEST(WindowView, ChangedPictureRowsGiveTheWindowRowsThatShowThem) {
    for (auto [w, h] : {std::pair{1280, 1024}, {640, 480}, {333, 251}}) {
        const Viewport view = FitPicture(640, 480, w, h);
        for (auto [top, bottom] : {std::pair{0, 0}, {455, 462}, {0, 479}, {479, 479}}) {
            int first = 0, end = 0;
            WindowRowsOfPictureRows(view, 480, top, bottom, first, end);
            for (int y = view.Y; y < view.Y + view.Height; ++y) {
                int px = 0, py = 0;
                ASSERT_TRUE(WindowToPicture(view, 640, 480, view.X, y, px, py));
                EXPECT_EQ(py >= top && py <= bottom, y >= first && y < end) << w << "x" << h << " row " << y;
            }
        }
    }
}

}  // namespace
}  // namespace zamu

namespace zamu {
namespace {

// The window icon's pixels: the palette's colours, opaque, and clear where the picture has its
// transparent colour; a picture that is no palette picture gives no icon.
TEST(WindowIcon, PalettePixelsBecomeArgbWithTheTransparentColourClear) {
    const std::vector<uint8_t> picture = {Magenta, BrightWhite, Blue, Black, Magenta, Brown};
    EXPECT_EQ(IconArgbPixels(picture, Magenta),
              (std::vector<uint32_t>{0, 0xFFFFFFFF, 0xFF0000AA, 0xFF000000, 0, 0xFFAA5500}));
    EXPECT_EQ(IconArgbPixels(picture, -1).front(), 0xFFAA00AA);
    EXPECT_TRUE(IconArgbPixels({BrightWhite, 16}, Magenta).empty());
}

// An icon whose pixels do not fill its square is none.
TEST(WindowIcon, SetWindowIconTakesOnlyAWholeSquare) {
    SetWindowIcon(2, {1, 2, 3}, Magenta);
    EXPECT_EQ(Plat.IconSize, 0);
    SetWindowIcon(2, {1, 2, 3, 4}, Magenta);
    EXPECT_EQ(Plat.IconSize, 2);
    EXPECT_EQ(Plat.IconPixels.size(), 4u);
    ResetPlatformState();
    EXPECT_EQ(Plat.IconSize, 0);
}

}  // namespace
}  // namespace zamu
