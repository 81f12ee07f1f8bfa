// Standard notation for the games: SAN from the game's own legal move list and the PGN text
// of a game.
#include "control/pgn.h"

#include <cstdlib>


namespace zamu {

namespace {

constexpr size_t LineWidth = 79;

char FileLetter(Square sq) { return static_cast<char>('a' + FileOf(sq) - 1); }
char RankDigit(Square sq) { return static_cast<char>('0' + RankOf(sq)); }

// How much of the start square tells this move apart from the same kind of piece's moves to
// the same square: nothing, the file, the rank, or both.
std::string Disambiguation(Square from, Square to, const PlyMoveList& legal) {
    bool rival = false, sameFile = false, sameRank = false;
    for (int i = 1; i <= legal.Count; ++i) {
        const Move& move = legal.Moves[i];
        if (move.To != to || move.From == from || Pos.GameBoard[move.From] != Pos.GameBoard[from])
            continue;
        rival = true;
        sameFile |= FileOf(move.From) == FileOf(from);
        sameRank |= RankOf(move.From) == RankOf(from);
    }
    if (!rival) return "";
    if (!sameFile) return std::string(1, FileLetter(from));
    if (!sameRank) return std::string(1, RankDigit(from));
    return SquareName(from);
}

std::string PawnSan(Square from, Square to) {
    std::string san;
    // A pawn that changes file captures, en passant too.
    if (FileOf(from) != FileOf(to)) san = std::string(1, FileLetter(from)) + "x";
    san += SquareName(to);
    if (RankOf(to) == 8 || RankOf(to) == 1) san += "=Q";   // promotion is always to a queen
    return san;
}

std::string Tag(const std::string& name, const std::string& value) {
    std::string escaped;
    for (char c : value) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "[" + name + " \"" + escaped + "\"]\n";
}

// The move text as tokens: "1." before White's moves, "1..." before a first move of Black.
std::vector<std::string> MoveTokens(const PgnGame& game) {
    std::vector<std::string> tokens;
    int number = game.FirstMoveNumber;
    bool white = !game.BlackBegins;
    for (size_t i = 0; i < game.Moves.size(); ++i) {
        if (white) tokens.push_back(std::to_string(number) + ".");
        else if (i == 0) tokens.push_back(std::to_string(number) + "...");
        tokens.push_back(game.Moves[i]);
        if (!white) ++number;
        white = !white;
    }
    tokens.push_back(game.Result);
    return tokens;
}

}  // namespace

std::string SanWithoutCheck(Square from, Square to, const PlyMoveList& legal) {
    const PieceCode piece = Pos.GameBoard[from];
    if (std::abs(piece) == King && std::abs(to - from) == 2) return to > from ? "O-O" : "O-O-O";
    if (std::abs(piece) == Pawn) return PawnSan(from, to);
    std::string san(1, KindLetter(piece));
    san += Disambiguation(from, to, legal);
    if (Pos.GameBoard[to] != Empty) san += 'x';
    return san + SquareName(to);
}

std::string CheckMark(bool check, bool mate) {
    if (mate) return "#";
    return check ? "+" : "";
}

std::string PgnText(const PgnGame& game) {
    const std::string round = game.RoundText.empty() ? std::to_string(game.Round) : game.RoundText;
    std::string text = Tag("Event", game.Event) + Tag("Site", game.Site) + Tag("Date", game.Date) +
                       Tag("Round", round) + Tag("White", game.White) + Tag("Black", game.Black) +
                       Tag("Result", game.Result);
    for (const auto& [name, value] : game.MoreTags) text += Tag(name, value);
    if (!game.SetUpFen.empty()) text += Tag("SetUp", "1") + Tag("FEN", game.SetUpFen);
    text += '\n';
    std::string line;
    for (const std::string& token : MoveTokens(game)) {
        if (!line.empty() && line.size() + 1 + token.size() > LineWidth) {
            text += line + '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += token;
    }
    return text + line + "\n\n";
}

}  // namespace zamu
