// The web page's keys and clicks in the program's terms (the page's backend itself runs in the
// browser test, tests/platform/web/browser_test.sh; the keys and pixels it shares with the window
// are checked over both in tests/platform/keyboard_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/web/page_input.h"

namespace zamu {
namespace {

struct PageKeyCase {
    const char* Key;
    int Modifiers;
    std::vector<int> Codes;
};

TEST(PageKeys, KeysGiveTheWindowsCodes) {
    const PageKeyCase cases[] = {
        {"e", 0, {'e'}},             {"E", 0, {'E'}},             {" ", 0, {32}},
        {"+", 0, {'+'}},             {"~", 0, {'~'}},             {"Enter", 0, {13}},
        {"Escape", 0, {27}},         {"Backspace", 0, {8}},       {"Tab", 0, {9}},
        {"ArrowUp", 0, {0, 72}},     {"ArrowDown", 0, {0, 80}},   {"ArrowLeft", 0, {0, 75}},
        {"ArrowRight", 0, {0, 77}},  {"Home", 0, {0, 71}},        {"PageUp", 0, {0, 73}},
        {"End", 0, {0, 79}},         {"PageDown", 0, {0, 81}},    {"Insert", 0, {0, 82}},
        {"Delete", 0, {0, 83}},      {"F1", 0, {0, 59}},          {"F10", 0, {0, 68}},
    };
    for (const PageKeyCase& c : cases) EXPECT_EQ(PageKeyCodes(c.Key, c.Modifiers), c.Codes) << c.Key;
}

// Keys the game does not take stay with the browser: shortcuts, full screen, letters outside
// ASCII, the modifier keys themselves.
TEST(PageKeys, KeysOfTheBrowserGiveNothing) {
    const PageKeyCase cases[] = {
        {"r", PageCtrl, {}},         {"Enter", PageAlt, {}},      {"c", PageMeta, {}},
        {"ArrowLeft", PageAlt, {}},  {"F11", 0, {}},              {"F12", 0, {}},
        {"Shift", 0, {}},            {"Control", 0, {}},          {"Dead", 0, {}},
        {"\xc3\xa4", 0, {}},         {"", 0, {}},                 {"\x7f", 0, {}},
    };
    for (const PageKeyCase& c : cases) EXPECT_EQ(PageKeyCodes(c.Key, c.Modifiers), c.Codes) << c.Key;
}

class PageClickTest : public ::testing::Test {
protected:
    void TearDown() override { ResetPlatformState(); }
};

// A click reaches the program as TranslateClick gives it for the picture pixel under it.
TEST_F(PageClickTest, AClickIsTranslatedByTheMeaningOfTheCurrentWait) {
    // The centre of e2 (picture 247, 357) on a canvas shown at twice the picture's size.
    const double x = 247.5 * 2, y = 357.5 * 2, width = 1280, height = 960;
    SetClickMeaning(ClickMeaning::MoveEntry);
    EXPECT_EQ(PageClickCode(x, y, width, height), ClickCode(247, 357));
    SetClickMeaning(ClickMeaning::AnyKey);
    EXPECT_EQ(PageClickCode(x, y, width, height), ClickAnyKeyCode);
    SetClickMeaning(ClickMeaning::Nothing);
    EXPECT_EQ(PageClickCode(x, y, width, height), -1);
    SetClickMeaning(ClickMeaning::MoveEntry);
    EXPECT_EQ(PageClickCode(1280.5, y, width, height), -1);   // beside the canvas
}

// The key bar's buttons and the console input's lines become the keys the game reads.
TEST(PageKeyBar, ButtonScriptsAndTypedLinesGiveTheirKeys) {
    const struct {
        const char* Script;
        std::vector<int> Codes;
    } buttons[] = {
        {"move", {'m', 'o', 'v', 'e'}}, {"{enter}", {13}},       {"{esc}", {27}},
        {"{up}", {0, 72}},              {"{down}", {0, 80}},      {"{left}", {0, 75}},
        {"{right}", {0, 77}},           {"{space}", {32}},        {"g", {'g'}},
        {"+", {'+'}},                   {"{{", {'{'}},            {"{busy}x", {'x'}},
        {"{click e2}g", {'g'}},         {"{shot a.png}", {}},     {"{nonsense}", {}},
        {"{enter", {}},                 {"", {}},
    };
    for (const auto& button : buttons) EXPECT_EQ(PageScriptCodes(button.Script), button.Codes) << button.Script;

    EXPECT_EQ(PageLineCodes("e2e4"), (std::vector<int>{'e', '2', 'e', '4'}));
    EXPECT_EQ(PageLineCodes(""), (std::vector<int>{EnterKey}));            // Enter alone
    EXPECT_EQ(PageLineCodes("\xc3\xa4\t"), (std::vector<int>{EnterKey}));   // nothing the game takes
    EXPECT_EQ(PageLineCodes("b\xc3\xa4" "ck"), (std::vector<int>{'b', 'c', 'k'}));
}

}  // namespace
}  // namespace zamu
