// The window's icon in the colours a window system takes: the palette picture the program gives
// (the installed icons' knight) as 32-bit ARGB, clear where the picture is transparent.
#include "platform/surface.h"
#include "platform/window/window_screen.h"

namespace zamu {

std::vector<uint32_t> IconArgbPixels(const std::vector<uint8_t>& pixels, int transparentColour) {
    std::vector<uint32_t> argb;
    argb.reserve(pixels.size());
    for (const uint8_t index : pixels) {
        if (index > 15) return {};
        if (index == transparentColour) {
            argb.push_back(0);
            continue;
        }
        const uint8_t* rgb = PaletteRgb[index];
        argb.push_back(0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
    }
    return argb;
}

}  // namespace zamu
