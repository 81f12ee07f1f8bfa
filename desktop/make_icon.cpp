// zamu-icon SIZE FILE: writes the desktop icon at SIZE x SIZE pixels as a PNG (run by the build).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/icon.h"
#include "platform/surface.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fputs("usage: zamu-icon SIZE FILE  (SIZE 16..1024)\n", stderr);
        return 2;
    }
    if (!zamu::WritePalettePng(argv[2], size, size, zamu::IconPicture(size), zamu::IconTransparentColour)) {
        std::fprintf(stderr, "zamu-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
