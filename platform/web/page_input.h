// The web page's keys and clicks in the program's terms.  Portable code, so that the native
// tests check it with the window's; the page itself is browser.cpp beside it.
#pragma once

#include <string>
#include <vector>

namespace zamu {

// A key as the browser names it (KeyboardEvent.key) in the window's codes; empty for keys the
// game does not take, and for every key held with Ctrl, Alt or Meta (those belong to the browser).
constexpr int PageCtrl = 1, PageAlt = 2, PageMeta = 4;
std::vector<int> PageKeyCodes(const std::string& key, int modifiers);

// A left click at (x, y) CSS pixels on a canvas of width x height CSS pixels: TranslateClick of
// the picture pixel under it (-1: dropped).
int PageClickCode(double x, double y, double width, double height);

// A button of the page's key bar: its key-script string (the headless tokens: "move", "{enter}",
// "{up}" ...) as the codes of its key presses, in order; empty for a bad script.  Clicks,
// pictures and waits of the script give nothing.
std::vector<int> PageScriptCodes(const std::string& script);
// A line typed into the page's console input while the game waits for keys: its printable
// ASCII characters as keys; a line with none (Enter alone) is Enter.
std::vector<int> PageLineCodes(const std::string& line);

}  // namespace zamu
