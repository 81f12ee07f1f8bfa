// The desktop icon: the white knight as the board draws it, on a transparent square.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace zamu {

// No piece and no board cell is drawn in this colour, so it can stand for "transparent".
constexpr int IconTransparentColour = Magenta;

// The icon at size x size pixels (palette indices, row after row): the glyph scaled up by a
// whole number where that fills the square well, else by nearest-pixel scaling, and centred.
// Draws on the graphics surface, which it leaves changed.
std::vector<uint8_t> IconPicture(int size);

}  // namespace zamu
