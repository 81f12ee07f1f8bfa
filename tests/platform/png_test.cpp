// The pictures: read back with libpng, they have the size, the palette, the transparency and
// the pixels they were written with.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/surface.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Pictures are written through WriteScreenPng and WritePalettePng, read back by ReadPng into a
// PngImage, and compared on header, palette, transparency and stored rows. ReadPng asks libpng for
// no conversion, so for an 8-bit palette picture the rows hold the palette indices themselves. The
// screen tests install the fake backend before they draw or save; the palette tests bring their
// own pixels and install none. Good pictures go to fixed names in the temporary folder and are
// removed at the end.
struct PngImage {
    png_uint_32 Width = 0, Height = 0;
    int BitDepth = 0, ColorType = 0, Interlace = 0;
    std::vector<png_color> Palette;
    std::vector<png_byte> Alpha;   // the tRNS table, empty when there is none
    std::vector<std::vector<uint8_t>> Rows;
};

// Expects a fresh PngImage: Palette and Alpha are assigned only when the picture has those tables,
// so an old table would survive. After a false return the image may be partly filled.
bool ReadPng(const std::string& path, PngImage& image) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here with a nonzero
    // value, so the cleanup in this branch serves each failing read below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    png_get_IHDR(png, info, &image.Width, &image.Height, &image.BitDepth, &image.ColorType, &image.Interlace,
                 nullptr, nullptr);
    png_colorp palette = nullptr;
    int entries = 0;
    // The table belongs to libpng's info structure, so it is copied before png_destroy_read_struct
    // frees it.
    if (png_get_PLTE(png, info, &palette, &entries)) image.Palette.assign(palette, palette + entries);
    png_bytep alpha = nullptr;
    int alphaEntries = 0;
    if (png_get_tRNS(png, info, &alpha, &alphaEntries, nullptr)) image.Alpha.assign(alpha, alpha + alphaEntries);
    image.Rows.assign(image.Height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    // One pass yields finished rows only because the picture is not interlaced.
    for (auto& row : image.Rows) png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return true;
}

TEST(ScreenPng, HasTheScreenSizeTheStandardPaletteAndThePixels) {
    testing::InstallFakeBackend();
    // Pixel x of the top row gets colour x, so reading that row back checks all sixteen indices
    // and their order.
    for (int color = 0; color < 16; ++color) PutPixel(color, 0, color);
    SetColor(13);
    // The bottom row runs to the last column, so its end checks the very last pixel of the
    // picture.
    Line(0, 479, 639, 479);
    const std::string path = (std::filesystem::temp_directory_path() / "zamu_png_test.png").string();
    ASSERT_TRUE(WriteScreenPng(path));

    PngImage image;
    ASSERT_TRUE(ReadPng(path, image));
    EXPECT_EQ(image.Width, 640u);
    EXPECT_EQ(image.Height, 480u);
    EXPECT_EQ(image.BitDepth, 8);
    EXPECT_EQ(image.ColorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(image.Interlace, PNG_INTERLACE_NONE);

    const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    ASSERT_EQ(image.Palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const png_color& c = image.Palette[static_cast<size_t>(i)];
        // Red goes to the top byte: 170, 85, 0 becomes 0xAA5500, which is entry 6.
        EXPECT_EQ(static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue), expected[i]) << "entry " << i;
    }
    for (int x = 0; x < 16; ++x) EXPECT_EQ(image.Rows[0][static_cast<size_t>(x)], x);
    EXPECT_EQ(image.Rows[0][16], 0);
    EXPECT_EQ(image.Rows[479][639], 13);
    std::filesystem::remove(path);
}

TEST(ScreenPng, FailsForAFolderThatIsNotThere) {
    testing::InstallFakeBackend();
    EXPECT_FALSE(WriteScreenPng("/nonexistent-folder-zamu/x.png"));
}

// The icons are small square palette pictures with one transparent colour.
TEST(PalettePng, KeepsSizePixelsAndTheTransparentColour) {
    const std::string path = (std::filesystem::temp_directory_path() / "zamu_palette_png_test.png").string();
    const std::vector<uint8_t> pixels = {6, 0, 15, 6, 6, 14};
    // -1 asks for no transparent colour, 0 gives the shortest table and 15 one as long as the
    // palette.
    for (int transparent : {-1, 0, 6, 15}) {
        ASSERT_TRUE(WritePalettePng(path, 3, 2, pixels, transparent)) << transparent;
        PngImage image;
        ASSERT_TRUE(ReadPng(path, image));
        EXPECT_EQ(image.Width, 3u);
        EXPECT_EQ(image.Height, 2u);
        EXPECT_EQ(image.BitDepth, 8);
        EXPECT_EQ(image.ColorType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(image.Palette.size(), 16u);
        EXPECT_EQ(image.Rows[0], (std::vector<uint8_t>{6, 0, 15}));
        EXPECT_EQ(image.Rows[1], (std::vector<uint8_t>{6, 6, 14}));
        if (transparent < 0) {
            EXPECT_TRUE(image.Alpha.empty());
            continue;
        }
        // Entries past the table are opaque by definition of the format.
        ASSERT_EQ(image.Alpha.size(), static_cast<size_t>(transparent + 1));
        // For transparent colour 6 the table has seven entries: 255 for 0 to 5, then 0 for 6.
        for (int i = 0; i <= transparent; ++i)
            EXPECT_EQ(image.Alpha[static_cast<size_t>(i)], i == transparent ? 0 : 255) << transparent << " " << i;
    }
    std::filesystem::remove(path);
}

TEST(PalettePng, RefusesPicturesThatDoNotFit) {
    const std::string path = (std::filesystem::temp_directory_path() / "zamu_palette_png_bad.png").string();
    // A file left by an earlier run would make the exists check below fail for the wrong reason.
    std::filesystem::remove(path);
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> pixels;
        int transparent;
    };
    // "no width" has no pixels for 0 by 1, so the counts agree and only a check of the size itself
    // can refuse it.
    const Case cases[] = {
        {"too few pixels", 2, 2, {1, 2, 3}, -1},
        {"too many pixels", 1, 1, {1, 2}, -1},
        {"no width", 0, 1, {}, -1},
        {"negative height", 1, -1, {}, -1},
        {"index past the palette", 2, 1, {3, 16}, -1},
        {"transparent colour past the palette", 1, 1, {3}, 16},
        {"transparent colour below -1", 1, 1, {3}, -2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePalettePng(path, c.width, c.height, c.pixels, c.transparent)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // Size and index fit here, so the folder alone is the reason to fail.
    EXPECT_FALSE(WritePalettePng("/nonexistent-folder-zamu/icon.png", 1, 1, {3}));
}

}  // namespace
}  // namespace zamu
