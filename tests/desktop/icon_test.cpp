// The desktop icon: a square picture of the white knight glyph, centred on a transparent
// background, drawn in the glyph's own colours and scaled sharply where a whole scale fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "desktop/icon.h"
#include "platform/surface.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

struct Bounds {
    int Left, Top, Right, Bottom;   // inclusive
};

Bounds GlyphBounds(const std::vector<uint8_t>& icon, int size) {
    Bounds box{size, size, -1, -1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (icon[static_cast<size_t>(y * size + x)] != IconTransparentColour) {
                box.Left = std::min(box.Left, x), box.Right = std::max(box.Right, x);
                box.Top = std::min(box.Top, y), box.Bottom = std::max(box.Bottom, y);
            }
    return box;
}

TEST(DesktopIcon, IsTheWhiteGlyphCentredOnATransparentSquareAtEverySize) {
    for (int size : {48, 64, 128, 256}) {
        testing::InstallFakeBackend();
        const std::vector<uint8_t> icon = IconPicture(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size * size)) << size;

        // The white piece's outline (black) and fill (white), and the transparent background:
        // nothing of the board cell is left around the glyph.
        const std::set<uint8_t> colours(icon.begin(), icon.end());
        EXPECT_EQ(colours, (std::set<uint8_t>{Black, BrightWhite, IconTransparentColour})) << size;

        const Bounds box = GlyphBounds(icon, size);
        const int width = box.Right - box.Left + 1;
        const int height = box.Bottom - box.Top + 1;
        EXPECT_LE(std::abs(box.Left - (size - 1 - box.Right)), 1) << size << ": centred across";
        EXPECT_LE(std::abs(box.Top - (size - 1 - box.Bottom)), 1) << size << ": centred down";
        EXPECT_GE(4 * std::max(width, height), 3 * size) << size << ": fills the square";
        EXPECT_GE(box.Left, 1) << size << ": a transparent margin";
        EXPECT_GE(box.Top, 1) << size << ": a transparent margin";
    }
}

// The 48 icon holds the glyph at its own size; at 128 and 256 a whole scale fits, and then every
// pixel of the glyph is a uniform block: sharp, even lines.
TEST(DesktopIcon, WholeScalesAreMadeOfUniformBlocks) {
    testing::InstallFakeBackend();
    const std::vector<uint8_t> small = IconPicture(48);
    const Bounds unit = GlyphBounds(small, 48);
    const int glyphHeight = unit.Bottom - unit.Top + 1;
    for (int size : {128, 256}) {
        const std::vector<uint8_t> icon = IconPicture(size);
        const Bounds box = GlyphBounds(icon, size);
        const int height = box.Bottom - box.Top + 1;
        ASSERT_EQ(height % glyphHeight, 0) << size << ": the glyph fits at a whole scale";
        const int scale = height / glyphHeight;
        for (int y = box.Top; y <= box.Bottom; ++y)
            for (int x = box.Left; x <= box.Right; ++x) {
                const int sourceX = unit.Left + (x - box.Left) / scale;
                const int sourceY = unit.Top + (y - box.Top) / scale;
                ASSERT_EQ(icon[static_cast<size_t>(y * size + x)], small[static_cast<size_t>(sourceY * 48 + sourceX)])
                    << size << " at " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace zamu
