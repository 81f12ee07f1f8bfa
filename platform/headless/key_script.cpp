// The headless key script: parsed in full before the program starts, so a bad token stops
// the run before anything happens.
#include <string_view>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/surface.h"

namespace zamu {

namespace {

struct NamedKey {
    std::string_view Name;
    int First;
    int Second;   // -1: a one-code key
};

// Names match exactly, in lower case only. The arrows give 0 and then the scan code, and Press
// keeps that order.
constexpr NamedKey NamedKeys[] = {
    {"enter", 13, -1}, {"esc", 27, -1},  {"bs", 8, -1},     {"tab", 9, -1},     {"space", 32, -1},
    {"up", 0, 72},     {"down", 0, 80},  {"left", 0, 75},   {"right", 0, 77},
};

// Strips spaces only, not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A decimal number of seconds: digits with an optional fraction ("5", "0.5", "2.", ".25").
bool ParseSeconds(std::string_view text, double& seconds) {
    bool anyDigit = false, seenPoint = false;
    double whole = 0, scale = 1;
    for (char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (seenPoint) {
                // Each digit after the point weighs a tenth of the one before: ".25" adds 2 * 0.1
                // and 5 * 0.01. A second point falls through to the refusal below.
                scale /= 10;
                whole += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
            }
        } else {
            return false;
        }
    }
    // A lone "." has no digit and is refused, as is anything above ten million. On failure seconds
    // keeps its old value.
    if (!anyDigit || whole > 1e7) return false;
    seconds = whole;
    return true;
}

bool ParseKeyCode(std::string_view text, int& code) {
    // Three digits at most keep the sum below 1000, so it cannot overflow; "007" gives 7 and "256"
    // is refused at the end.
    if (text.empty() || text.size() > 3) return false;
    code = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        code = code * 10 + (c - '0');
    }
    return code <= 255;
}

// "e2": the centre of that square's cell; "X Y": that picture pixel.
bool ParseClickTarget(std::string_view text, int& x, int& y) {
    // For "e2" the column is 'e' - 'a' + 1 = 5 and the row 2, both counted from 1.
    if (text.size() == 2 && text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8') {
        x = BoardCellCentreX(text[0] - 'a' + 1);
        y = BoardCellCentreY(text[1] - '0');
        return true;
    }
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return false;
    int coordinates[2] = {};
    // Extra spaces between the numbers are trimmed away. A third number leaves a space inside the
    // second part, which the digit test refuses.
    const std::string_view parts[2] = {text.substr(0, space), Trim(text.substr(space + 1))};
    for (int i = 0; i < 2; ++i) {
        if (parts[i].empty() || parts[i].size() > 3) return false;
        for (char c : parts[i]) {
            if (c < '0' || c > '9') return false;
            coordinates[i] = coordinates[i] * 10 + (c - '0');
        }
    }
    // Both limits are exclusive, and a minus sign has already failed as a non-digit, so the pixel
    // lies on the screen.
    if (coordinates[0] >= ScreenWidth || coordinates[1] >= ScreenHeight) return false;
    x = coordinates[0];
    y = coordinates[1];
    return true;
}

// Turns script text into presses in one pass. {busy} and {shot} make no press of their own: they
// wait in the parser until the next Press takes them, so one parser serves one script.
class ScriptParser {
public:
    explicit ScriptParser(KeyScript& script) : Script(script) {}

    bool Parse(std::string_view text, std::string& error) {
        size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            // Line ends only lay out the script and press nothing; Enter has to be written
            // {enter}.
            if (c == '\n' || c == '\r') {
                ++at;
            } else if (c != '{') {
                // Through unsigned char a byte above 127 becomes a code of 128 to 255, not a
                // negative number.
                Press({static_cast<unsigned char>(c)});
                ++at;
            } else if (at + 1 < text.size() && text[at + 1] == '{') {
                Press({'{'});
                at += 2;
            } else {
                // The search also stops at a line end, so a forgotten brace is reported with its
                // own line and does not swallow the next ones. With neither found, the message
                // shows at most 24 characters.
                const size_t close = text.find_first_of("}\r\n", at);
                if (close == std::string_view::npos || text[close] != '}') {
                    error = "unclosed brace: " + std::string(text.substr(at, close == std::string_view::npos ? 24 : close - at));
                    return false;
                }
                const std::string_view token = text.substr(at, close + 1 - at);
                if (!Token(text.substr(at + 1, close - at - 1), error)) {
                    // An empty error means the token as a whole is unknown, as with "{foo}";
                    // otherwise the token is put before the reason, as in "{key 300}: not a key
                    // code 0..255".
                    if (error.empty()) error = "unknown token " + std::string(token);
                    else error = std::string(token) + ": " + error;
                    return false;
                }
                at = close + 1;
            }
        }
        Script.TrailingShots = std::move(PendingShots);
        return true;
    }

private:
    // One token between braces; false with an empty error for a name that means nothing.
    bool Token(std::string_view content, std::string& error) {
        const size_t space = content.find(' ');
        const std::string_view name = content.substr(0, space);
        const std::string_view argument =
            space == std::string_view::npos ? std::string_view{} : Trim(content.substr(space + 1));
        for (const NamedKey& key : NamedKeys) {
            if (name != key.Name) continue;
            // A named key takes no argument, so "{enter 2}" is reported as an unknown token.
            if (!argument.empty()) return false;
            if (key.Second < 0) Press({key.First});
            else Press({key.First, key.Second});
            return true;
        }
        if (name == "key") {
            int code = 0;
            if (!ParseKeyCode(argument, code)) {
                error = "not a key code 0..255";
                return false;
            }
            Press({code});
            return true;
        }
        if (name == "busy") {
            double seconds = 0;
            // Without a number the seconds stay 0, and the key is due as soon as the script
            // reaches it.
            if (!argument.empty() && !ParseSeconds(argument, seconds)) {
                error = "not a number of seconds";
                return false;
            }
            // A second {busy} before the same press replaces the first; the seconds are not added.
            NextBusy = true;
            NextBusySeconds = seconds;
            return true;
        }
        if (name == "click") {
            int x = 0, y = 0;
            if (!ParseClickTarget(argument, x, y)) {
                error = "not a square a1..h8 or a pixel X Y of 640x480";
                return false;
            }
            // Press runs first because it adds the entry that back() then marks as a click. The
            // click thereby also takes any waiting {busy} and {shot}.
            Press({});
            Script.Presses.back().Click = true;
            Script.Presses.back().ClickX = x;
            Script.Presses.back().ClickY = y;
            return true;
        }
        if (name == "shot") {
            if (argument.empty()) {
                error = "no file name";
                return false;
            }
            // The name is copied, since the argument is only a view into the script text. Several
            // shots before one press keep their order.
            PendingShots.emplace_back(argument);
            return true;
        }
        return false;
    }

    void Press(std::vector<int> codes) {
        ScriptPress press;
        press.Codes = std::move(codes);
        press.Busy = NextBusy;
        press.BusySeconds = NextBusySeconds;
        press.ShotsBefore = std::move(PendingShots);
        // A vector that was moved from has no promised contents, so it is emptied before the next
        // {shot} adds to it.
        PendingShots.clear();
        NextBusy = false;
        NextBusySeconds = 0;
        Script.Presses.push_back(std::move(press));
    }

    KeyScript& Script;
    bool NextBusy = false;
    double NextBusySeconds = 0;
    std::vector<std::string> PendingShots;
};

}  // namespace

bool ParseKeyScript(const std::string& text, KeyScript& script, std::string& error) {
    // Nothing of an earlier parse survives. After a failure the script may hold the presses read
    // before the bad token.
    script = KeyScript{};
    error.clear();
    ScriptParser parser(script);
    return parser.Parse(text, error);
}

void SplitHeadlessInput(const std::string& input, std::string& firstLine, std::string& script) {
    const size_t lineEnd = input.find('\n');
    firstLine = input.substr(0, lineEnd);
    // The CR goes before the cut, so a line of 255 characters and CR LF is kept whole.
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
    if (firstLine.size() > 255) firstLine.resize(255);
    // The script starts after the line feed even when the first line was cut, so the cut
    // characters never become keys. Input without a line feed has an empty script.
    script = lineEnd == std::string::npos ? std::string{} : input.substr(lineEnd + 1);
}

}  // namespace zamu
