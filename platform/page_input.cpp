// The web page's keys and clicks in the program's terms.  Portable code, so that the mapping is
// tested with the rest of the platform; the page itself is in platform/web/.
#include <cmath>

#include "platform/platform_internal.h"

namespace zamu {

namespace {

struct NamedKey {
    const char* Name;
    int ScanCode;
};

// Keys without a character: 0 and then their PC scan code, as the window gives them.  The
// keypad's cursor keys (Num Lock off) already arrive under these names.
constexpr NamedKey ExtendedKeys[] = {
    {"ArrowUp", 72}, {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77},
    {"Home", 71},    {"PageUp", 73},    {"End", 79},       {"PageDown", 81},
    {"Insert", 82},  {"Delete", 83},    {"F1", 59},        {"F2", 60},
    {"F3", 61},      {"F4", 62},        {"F5", 63},        {"F6", 64},
    {"F7", 65},      {"F8", 66},        {"F9", 67},        {"F10", 68},
};

constexpr NamedKey CharacterKeys[] = {
    {"Enter", 13}, {"Escape", 27}, {"Backspace", 8}, {"Tab", 9},
};

}  // namespace

std::vector<int> PageKeyCodes(const std::string& key, int modifiers) {
    if (modifiers & (PageCtrl | PageAlt | PageMeta)) return {};
    if (key.size() == 1) {
        const auto c = static_cast<unsigned char>(key[0]);
        if (c >= 32 && c < 127) return {c};
        return {};
    }
    for (const NamedKey& named : CharacterKeys)
        if (key == named.Name) return {named.ScanCode};
    for (const NamedKey& named : ExtendedKeys)
        if (key == named.Name) return {0, named.ScanCode};
    return {};
}

int PagePicturePixel(double offset, double cssExtent, int pictureExtent) {
    if (!(cssExtent > 0) || !(offset >= 0) || offset >= cssExtent) return -1;
    const int pixel = static_cast<int>(std::floor(offset * pictureExtent / cssExtent));
    return pixel < pictureExtent ? pixel : pictureExtent - 1;
}

int PageClickCode(double x, double y, double width, double height) {
    const int pictureX = PagePicturePixel(x, width, ScreenWidth);
    const int pictureY = PagePicturePixel(y, height, ScreenHeight);
    if (pictureX < 0 || pictureY < 0) return -1;
    return TranslateClick(pictureX, pictureY);
}

std::vector<int> PageScriptCodes(const std::string& script) {
    KeyScript parsed;
    std::string error;
    if (!ParseKeyScript(script, parsed, error)) return {};
    std::vector<int> codes;
    for (const ScriptPress& press : parsed.Presses) {
        if (!press.Click) codes.insert(codes.end(), press.Codes.begin(), press.Codes.end());
    }
    return codes;
}

std::vector<int> PageLineCodes(const std::string& line) {
    std::vector<int> codes;
    for (const char c : line) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 127) codes.push_back(code);
    }
    if (codes.empty()) codes.push_back(EnterKey);
    return codes;
}

}  // namespace zamu
