// Reading PGN: one pass over the text, with no recursion (variations are only counted), so
// that any input, however long or deeply nested, is read in linear time and constant stack.
#include "control/pgn_read.h"

#include <cctype>
#include <cstdlib>
#include <cstring>


namespace zamu {

namespace {

// Splits PGN text into games, and matches a written move against a list of legal moves. Reader
// walks the text with one index: each call of Next consumes at least one character, and tags,
// moves and results gather in Current until FinishGame moves it to Games. No board is consulted
// there, so moves stay unchecked text. FindSanMove is the separate second step; it reads piece
// kinds from Pos, so Pos must hold the position before the move and the list must belong to it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0; }

// Characters that end a symbol token.
bool IsDelimiter(char c) { return IsBlank(c) || std::strchr("{}();[]\"$%<>", c) != nullptr; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTermination(const std::string& token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

class Reader {
public:
    // Only a reference is kept, so the text must outlive the reader.
    explicit Reader(const std::string& text) : Text(text) {}

    std::vector<ReadPgnGame> Read() {
        while (At < Text.size()) Next();
        // The end is given as the text's size, not At, because an unclosed tag value can leave At
        // one past it.
        FinishGame(Text.size());
        return std::move(Games);
    }

private:
    const std::string& Text;
    size_t At = 0;
    int Depth = 0;                 // variations open around the current token
    bool InGame = false;           // Current has a tag or a move
    bool HasMovetext = false;      // Current has had a move or its termination
    ReadPgnGame Current;
    std::vector<ReadPgnGame> Games;

    bool AtLineStart() const { return At == 0 || Text[At - 1] == '\n' || Text[At - 1] == '\r'; }

    // With no closing character the rest of the text is skipped.
    void SkipPast(const char* ends) {
        while (At < Text.size() && std::strchr(ends, Text[At]) == nullptr) ++At;
        if (At < Text.size()) ++At;
    }

    // Stops on the line end without consuming it; Next then takes it as a blank.
    void SkipLine() {
        while (At < Text.size() && Text[At] != '\n' && Text[At] != '\r') ++At;
    }

    void FinishGame(size_t end) {
        // Text with no tag, move or result therefore yields no game.
        if (!InGame) return;
        Current.End = end;
        Games.push_back(std::move(Current));
        // A moved-from game has unspecified contents, so a fresh one is put in its place.
        Current = ReadPgnGame{};
        InGame = HasMovetext = false;
        Depth = 0;
    }

    void Open(size_t begin) {
        // Later tags and moves of the same game leave Begin at its first byte.
        if (InGame) return;
        Current.Begin = begin;
        InGame = true;
    }

    // A tag after a game's moves begins the next game.
    void StartTags(size_t begin) {
        if (InGame && HasMovetext) FinishGame(begin);
        Open(begin);
    }

    // So does a move or a move number after a game's termination (games without tags).
    void StartMovetext(size_t begin) {
        if (InGame && !Current.Termination.empty()) FinishGame(begin);
        Open(begin);
        HasMovetext = true;
    }

    void Next() {
        const char c = Text[At];
        if (c == '%' && AtLineStart()) return SkipLine();        // an escape line
        if (IsBlank(c)) return static_cast<void>(++At);
        switch (c) {
        case '{': ++At; return SkipPast("}");
        case ';': return SkipLine();
        case '(': ++Depth; ++At; return;
        // A stray ')' must not take the depth below zero, or the next '(' would only bring it back
        // to 0 and its moves would count as the game's.
        case ')': if (Depth > 0) --Depth; ++At; return;
        case '"': ++At; return SkipPast("\"");
        case '[':
            // Inside a variation a bracket is stepped over, so it cannot begin a new game.
            if (Depth == 0) return ReadTag();
            ++At;
            return;
        case '$':
            ++At;
            while (At < Text.size() && IsDigit(Text[At])) ++At;
            return;
        default:
            break;
        }
        // Leftover delimiters such as ']' or '<' would make an empty symbol below and stop the
        // walk, so they are stepped over here.
        if (IsDelimiter(c)) return static_cast<void>(++At);
        const size_t begin = At;
        while (At < Text.size() && !IsDelimiter(Text[At])) ++At;
        TakeSymbol(begin, Text.substr(begin, At - begin));
    }

    void ReadTag() {
        StartTags(At);
        ++At;
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t')) ++At;
        PgnTag tag;
        // The cast matters: std::isalnum is undefined for negative values, which bytes above 127
        // can be.
        while (At < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[At])) || Text[At] == '_'))
            tag.Name += Text[At++];
        while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\t')) ++At;
        if (At < Text.size() && Text[At] == '"') {
            ++At;
            // Only a quote ends the value, so it may contain ']' or a line break.
            for (; At < Text.size() && Text[At] != '"'; ++At) {
                if (Text[At] == '\\' && At + 1 < Text.size()) ++At;   // \" and \\ stand for themselves
                tag.Value += Text[At];
            }
            // Past the closing quote, or one past the end of the text when there is none; the
            // tests of At that follow allow for that.
            ++At;
        }
        // The rest of the tag, up to its bracket (or the end of a broken line).
        while (At < Text.size() && Text[At] != ']' && Text[At] != '\n' && Text[At] != '\r') ++At;
        if (At < Text.size() && Text[At] == ']') ++At;
        if (!tag.Name.empty()) Current.Tags.push_back(std::move(tag));
    }

    void TakeSymbol(size_t begin, std::string token) {
        if (Depth > 0) return;   // a variation's moves are not the game's
        // A move number, "12." or "12...", perhaps with the move joined to it ("1.e4").
        size_t digits = 0;
        while (digits < token.size() && IsDigit(token[digits])) ++digits;
        // The dot is required, so "1-0" and "1/2-1/2" pass on untouched. In "12.e4" digits is 2,
        // the first character that is no dot is at 3, and "e4" remains; "12..." is erased whole.
        if (digits > 0 && digits < token.size() && token[digits] == '.') {
            StartMovetext(begin);
            token.erase(0, token.find_first_not_of('.', digits));
            if (token.empty() || token.find_first_not_of('.') == std::string::npos) return;
        }
        if (token.find_first_not_of(".0123456789") == std::string::npos) return;   // "1 . e4"
        if (IsTermination(token)) {
            if (!Current.Termination.empty()) return;   // a second marker adds nothing
            // StartMovetext is not used here, as the marker closes the open game rather than
            // beginning another. A marker with no game open makes a game without moves.
            Open(begin);
            HasMovetext = true;
            Current.Termination = token;
            return;
        }
        while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.pop_back();
        // Empty when the token was only marks, such as a "!?" standing apart from its move.
        if (token.empty() || token == "e.p.") return;
        StartMovetext(begin);
        Current.Moves.push_back(std::move(token));
    }
};

// ---------------------------------------------------------------------------------------------

constexpr const char* PieceLetters = "KQRBN";   // King 1 ... Knight 5; a pawn has none

int KindOfLetter(char c) {
    // strchr also finds the terminating zero, so a zero character is ruled out first. 'Q' is at
    // index 1 and gives 2; the results are compared with piece codes on the board, so the order of
    // the letters matters.
    const char* found = c ? std::strchr(PieceLetters, c) : nullptr;
    return found ? static_cast<int>(found - PieceLetters) + 1 : 0;
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

std::string WithoutMarks(std::string san) {
    // This goes first so that marks in front of it come off too: "exd6+e.p." becomes "exd6+", then
    // "exd6".
    if (san.size() > 4 && san.compare(san.size() - 4, 4, "e.p.") == 0) san.resize(san.size() - 4);
    while (!san.empty() && std::strchr("+#!?", san.back())) san.pop_back();
    return san;
}

std::string FindCastling(bool kingSide, const PlyMoveList& legal, Square& from, Square& to) {
    // Moves are stored from index 1 to Count; a Count below 1 simply finds nothing.
    for (int i = 1; i <= legal.Count; ++i) {
        const Move& move = legal.Moves[i];
        // Castling is listed as the king's own move of two squares, up for the king's side and
        // down for the queen's.
        if (std::abs(Pos.GameBoard[move.From]) == King && move.To - move.From == (kingSide ? 2 : -2)) {
            from = move.From;
            to = move.To;
            return "";
        }
    }
    return "castling is not legal here";
}

}  // namespace

std::vector<ReadPgnGame> ReadPgnGames(const std::string& text) { return Reader(text).Read(); }

std::string TagValue(const ReadPgnGame& game, const std::string& name) {
    // The first tag of that name wins, and the case must match.
    for (const PgnTag& tag : game.Tags)
        if (tag.Name == name) return tag.Value;
    return "";
}

std::string GameResult(const ReadPgnGame& game) {
    if (!game.Termination.empty()) return game.Termination;
    const std::string tag = TagValue(game, "Result");
    return tag.empty() ? "*" : tag;
}

std::string FindSanMove(const std::string& written, const PlyMoveList& legal, Square& from, Square& to) {
    std::string san = WithoutMarks(written);
    if (san == "O-O" || san == "0-0") return FindCastling(true, legal, from, to);
    if (san == "O-O-O" || san == "0-0-0") return FindCastling(false, legal, from, to);

    // The promotion piece: "=Q", or a letter straight after the last rank.
    char promotion = 0;
    if (const size_t equals = san.find('='); equals != std::string::npos) {
        // "e8=" with nothing after it gets '?', which the checks at the end refuse.
        promotion = equals + 1 < san.size() ? san[equals + 1] : '?';
        san.erase(equals);
    } else if (san.size() >= 3 && KindOfLetter(san.back()) > 1 && (san[san.size() - 2] == '8' || san[san.size() - 2] == '1')) {
        // "e8Q" leaves "e8". A king letter does not count, as its kind is 1.
        promotion = san.back();
        san.pop_back();
    }
    int kind = Pawn;
    // Case tells the bishop from the b-file: "Bxa8" is a bishop's move, "bxa8" a pawn's.
    if (!san.empty() && (KindOfLetter(san[0]) > 0 || san[0] == 'P')) {
        kind = san[0] == 'P' ? Pawn : KindOfLetter(san[0]);
        san.erase(0, 1);
    }
    // "Ng1-f3" has lost its N by now and becomes "g1f3": target f3, hint "g1".
    std::string squares;
    for (char c : san)
        if (c != 'x' && c != '-' && c != ':') squares += c;
    if (squares.size() < 2 || squares.size() > 4 || !IsFile(squares[squares.size() - 2]) || !IsRank(squares.back()))
        return "not a move";
    const Square target = SquareOf(squares[squares.size() - 2] - 'a' + 1, squares.back() - '0');
    const std::string hint = squares.substr(0, squares.size() - 2);
    // Files and ranks count from 1, so 0 can mean "not given".
    int hintFile = 0, hintRank = 0;
    for (char c : hint) {
        if (IsFile(c) && hintFile == 0) hintFile = c - 'a' + 1;
        else if (IsRank(c) && hintRank == 0) hintRank = c - '0';
        else return "not a move";
    }

    int found = 0;
    for (int i = 1; i <= legal.Count; ++i) {
        const Move& move = legal.Moves[i];
        if (move.To != target || std::abs(Pos.GameBoard[move.From]) != kind) continue;
        if ((hintFile && FileOf(move.From) != hintFile) || (hintRank && RankOf(move.From) != hintRank)) continue;
        // Set at each match, so the squares mean something only when the function returns "".
        from = move.From;
        to = move.To;
        ++found;
    }
    if (found == 0) return "not a legal move";
    if (found > 1) return "more than one move fits it";
    const bool promotes = kind == Pawn && (RankOf(to) == 8 || RankOf(to) == 1);
    // A promotion written without a piece, plain "e8", is accepted as the queen.
    if (promotes && promotion != 0 && promotion != 'Q') return "this program promotes to a queen only";
    if (!promotes && promotion != 0) return "not a legal move";
    return "";
}

}  // namespace zamu
