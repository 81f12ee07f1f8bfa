// Pictures as 8-bit palette PNGs in the standard 16 colours: the framebuffer, and any picture
// of palette indices (the desktop icons).
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "platform/surface.h"

namespace zamu {

namespace {


// A picture of palette indices, one byte per pixel, row after row.
struct IndexedPicture {
    int Width;
    int Height;
    const uint8_t* Pixels;
    int TransparentColour;   // -1: every colour opaque
};

// libpng reports errors by longjmp; nothing with a destructor lives in this frame.
bool WritePng(std::FILE* out, const IndexedPicture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width), static_cast<png_uint_32>(picture.Height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {PaletteRgb[i][0], PaletteRgb[i][1], PaletteRgb[i][2]};
    png_set_PLTE(png, info, palette, 16);
    // The alpha table covers the entries up to the transparent one; the rest stay opaque.
    png_byte alpha[16];
    if (picture.TransparentColour >= 0) {
        for (int i = 0; i < 16; ++i) alpha[i] = i == picture.TransparentColour ? 0 : 255;
        png_set_tRNS(png, info, alpha, picture.TransparentColour + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < picture.Height; ++y)
        png_write_row(png, picture.Pixels + static_cast<size_t>(y) * static_cast<size_t>(picture.Width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePngFile(const std::string& path, const IndexedPicture& picture) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = WritePng(out, picture);
    const bool closed = std::fclose(out) == 0;
    return written && closed;
}

}  // namespace

bool WriteScreenPng(const std::string& path) {
    return WritePngFile(path, {ScreenWidth, ScreenHeight, &Surface.Pixels[0][0], -1});
}

bool WritePalettePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                     int transparentColour) {
    const bool sizeFits = width > 0 && height > 0 &&
                          pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!sizeFits || transparentColour < -1 || transparentColour > 15) return false;
    for (uint8_t index : pixels)
        if (index > 15) return false;
    return WritePngFile(path, {width, height, pixels.data(), transparentColour});
}

}  // namespace zamu
