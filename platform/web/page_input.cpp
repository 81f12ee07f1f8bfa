// The web page's keys and clicks in the program's terms, through the key table and the click
// mapping that the window uses too.
#include "platform/web/page_input.h"

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

namespace zamu {

// A key that gives a character is named by that character; the keypad's cursor keys (Num Lock
// off) already arrive under the cursor keys' names.
std::vector<int> PageKeyCodes(const std::string& key, int modifiers) {
    if (modifiers & (PageCtrl | PageAlt | PageMeta)) return {};
    if (key.size() == 1) return PrintableCodes(key);
    return GameKeyCodes(GameKeyOfWebName(key));
}

int PageClickCode(double x, double y, double width, double height) {
    const int pictureX = PicturePixelAt(x, width, ScreenWidth);
    const int pictureY = PicturePixelAt(y, height, ScreenHeight);
    if (pictureX < 0 || pictureY < 0) return -1;
    return TranslateClick(pictureX, pictureY);
}

// The key bar speaks the headless key script's tokens, read by its own parser.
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
    std::vector<int> codes = PrintableCodes(line);
    if (codes.empty()) codes.push_back(EnterKey);
    return codes;
}

}  // namespace zamu
