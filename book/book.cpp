// The opening book: the built-in lines are loaded once into fixed slots, the main table is
// shuffled for every game, and a probe takes the next move of the first line that continues
// the game's move text.
#include "book/book.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "platform/random.h"
#include "rules/engine_settings.h"

namespace zamu {

BookTables Books;

namespace {

// The text of book/book_lines.txt, turned into a string by the build.
const char* const BookText =
#include "book_data.inc"
    ;

constexpr std::string_view MainBookHeader = "[MainBook]";
constexpr std::string_view WhiteBookHeader = "[WhiteBook]";
constexpr std::string_view BlackBookHeader = "[BlackBook]";

constexpr int MoveChars = 4;    // from-file, from-rank, to-file, to-rank

// The table being filled while the text is read, and how many of its slots are taken.
struct TableFill {
    BookLine* Slots = nullptr;   // entry 0 is unused; the lines go to 1..Capacity
    int Capacity = 0;
    int Used = 0;
};

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsMoveChar(char c, int place) {
    return place % 2 == 0 ? (c >= 'a' && c <= 'h') : (c >= '1' && c <= '8');
}

// A line fits a slot when it is whole moves of squares and no longer than the slot.
bool IsBookLine(std::string_view text) {
    if (text.empty() || text.size() > BookLineCapacity || text.size() % MoveChars != 0) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsMoveChar(text[i], static_cast<int>(i % 2))) return false;
    return true;
}

void StoreLine(TableFill& table, std::string_view text) {
    if (table.Slots == nullptr || table.Used == table.Capacity || !IsBookLine(text)) return;
    BookLine& slot = table.Slots[++table.Used];
    std::memcpy(slot.Text, text.data(), text.size());
    slot.Text[text.size()] = '\0';
    slot.Length = static_cast<uint8_t>(text.size());
}

// Switches the table being filled when the line is a section header.
bool SelectTable(std::string_view text, TableFill& table) {
    if (text.empty() || text.front() != '[') return false;
    table = TableFill{};
    if (text == MainBookHeader) table = {Books.MainBook, MainBookLines, 0};
    if (text == WhiteBookHeader) table = {Books.WhiteBook, WhiteBookLines, 0};
    if (text == BlackBookHeader) table = {Books.BlackBook, BlackBookLines, 0};
    return true;   // an unknown section's lines are not stored anywhere
}

Square SquareAt(const char* name) {
    return SquareOf(name[0] - 'a' + 1, name[1] - '0');
}

// The first line of the table, in slot order, that holds a whole move past the game's moves
// and begins with them.
bool FindContinuation(const BookLine* slots, int count, const std::string& moveText,
                      Square& from, Square& to) {
    const size_t n = moveText.size();
    for (int i = 1; i <= count; ++i) {
        const BookLine& line = slots[i];
        // Lines and move text are whole moves, so "longer than the game" means a move more.
        if (static_cast<size_t>(line.Length) < n + MoveChars) continue;
        if (std::memcmp(line.Text, moveText.data(), n) != 0) continue;
        from = SquareAt(line.Text + n);
        to = SquareAt(line.Text + n + 2);
        return true;
    }
    return false;
}

}  // namespace

void LoadBook() {
    if (Books.Loaded) return;   // the tables are filled once; later calls keep them as they are
    TableFill table;
    std::string_view rest = BookText;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view text = Trimmed(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (text.empty() || text.front() == '#') continue;
        if (SelectTable(text, table)) continue;
        StoreLine(table, text);
    }
    Books.Loaded = true;
}

void ShuffleBook() {
    for (int pass = 1; pass <= 3; ++pass) {
        for (int i = 1; i <= MainBookLines; ++i) {
            const int k = 1 + Random(MainBookLines);
            std::swap(Books.MainBook[i], Books.MainBook[k]);
        }
    }
}

bool ProbeBook(const std::string& moveText, Square& from, Square& to) {
    if (!Engine.InBook || !Engine.BookOn) return false;
    if (FindContinuation(Books.MainBook, MainBookLines, moveText, from, to)) return true;
    if (Pos.SideToMove) return FindContinuation(Books.WhiteBook, WhiteBookLines, moveText, from, to);
    return FindContinuation(Books.BlackBook, BlackBookLines, moveText, from, to);
}

void ResetBookState() { Books = BookTables{}; }

}  // namespace zamu
