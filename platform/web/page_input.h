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

}  // namespace zamu
