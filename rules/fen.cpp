// FEN text to the position model: parsed into a scratch record first, so that a bad FEN leaves
// the game's position alone.
#include "rules/fen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>


namespace zamu {

namespace {

// FEN writes the kind's letter, white in capitals.
PieceCode PieceFromLetter(char letter) {
    const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The kinds run from King up to Pawn as positive codes, and black is the same code negated, so
    // 'n' gives minus the code of 'N'.
    for (PieceCode kind = King; kind <= Pawn; ++kind) {
        if (KindLetter(kind) != capital) continue;
        return std::isupper(static_cast<unsigned char>(letter)) ? kind : static_cast<PieceCode>(-kind);
    }
    return Empty;
}

// Returns an empty text on success and the reason otherwise, as the other parsers here do. The
// file variable is the next square to fill, so 9 means a full rank: "4p3" moves it from 1 to 5, 6
// and 9.
std::string ParsePlacement(const std::string& text, Board& cells) {
    // Cells outside the 64 squares keep this value, so the border is in place once the ranks are
    // filled.
    cells.fill(OffBoard);
    int rank = 8, file = 1;
    for (char c : text) {
        if (c == '/') {
            if (file != 9) return "rank " + std::to_string(rank) + " does not hold eight squares";
            if (--rank < 1) return "more than eight ranks";
            file = 1;
        } else if (c >= '1' && c <= '8') {
            // The limit is tested before each square is written, so a rank such as "88" stops at
            // its ninth square instead of running into the border.
            for (int n = c - '0'; n > 0; --n, ++file) {
                if (file > 8) return "rank " + std::to_string(rank) + " holds more than eight squares";
                cells[SquareOf(file, rank)] = Empty;
            }
        } else if (PieceCode piece = PieceFromLetter(c); piece != Empty) {
            if (file > 8) return "rank " + std::to_string(rank) + " holds more than eight squares";
            cells[SquareOf(file++, rank)] = piece;
        } else {
            return "unexpected character in the placement";
        }
    }
    // The loop checks a rank only when a slash ends it, so the last rank is checked here.
    if (rank != 1) return "fewer than eight ranks";
    if (file != 9) return "rank 1 does not hold eight squares";
    return "";
}

std::string CheckPieces(const Board& cells) {
    int whiteKings = 0, blackKings = 0;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            PieceCode piece = cells[SquareOf(file, rank)];
            whiteKings += piece == King;
            blackKings += piece == -King;
            if ((piece == Pawn || piece == -Pawn) && (rank == 1 || rank == 8))
                return "a pawn stands on the first or last rank";
        }
    }
    if (whiteKings != 1 || blackKings != 1) return "there must be one king of each colour";
    return "";
}

std::string ParseCastling(const std::string& text, FenPosition& fen) {
    if (text == "-") return "";
    if (text.empty() || text.size() > 4) return "bad castling field";
    for (char c : text) {
        bool* right = c == 'K' ? &fen.WhiteKingSide : c == 'Q' ? &fen.WhiteQueenSide
                    : c == 'k' ? &fen.BlackKingSide : c == 'q' ? &fen.BlackQueenSide : nullptr;
        // A flag that is already set means a repeated letter, so "KK" is refused. This relies on
        // ParseFen clearing the record first.
        if (right == nullptr || *right) return "bad castling field";
        *right = true;
    }
    return "";
}

// Checks only the form of the square; whether a pawn really passed over it is decided by
// UsableEnPassant when the position is installed.
std::string ParseEnPassant(const std::string& text, FenPosition& fen) {
    if (text == "-") return "";
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || (text[1] != '3' && text[1] != '6'))
        return "bad en passant field";
    fen.EnPassant = SquareOf(text[0] - 'a' + 1, text[1] - '0');
    return "";
}

// A counter of digits only; a huge one is held at `cap`.
bool ParseCounter(const std::string& text, int cap, int& value) {
    if (text.empty()) return false;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Capping after every digit keeps n small however long the text is. With a cap of 100000,
        // "999999" reaches 99999, then 999999, and is held at 100000.
        n = std::min<long long>(n * 10 + (c - '0'), cap);
    }
    value = static_cast<int>(n);
    return true;
}

// An en passant square counts only when a pawn has just passed over it: the square and the
// one the pawn came from are empty and the pawn stands in front.  Other GUIs' squares are
// dropped, so the generator never takes a pawn that is not there.
Square UsableEnPassant(const FenPosition& fen) {
    Square sq = fen.EnPassant;
    if (sq == 0) return 0;
    // A rank is 10 cells. With White to move and e6 (76) given, the black pawn must stand on e5
    // (66), and both e6 and e7 (86) must be empty.
    int direction = fen.WhiteToMove ? -10 : 10;     // toward the pawn that double-stepped
    bool rightRank = RankOf(sq) == (fen.WhiteToMove ? 6 : 3);
    PieceCode passer = fen.WhiteToMove ? -Pawn : Pawn;
    if (!rightRank || fen.Cells[sq] != Empty || fen.Cells[sq - direction] != Empty ||
        fen.Cells[sq + direction] != passer)
        return 0;
    return sq;
}

// A right from the FEN survives only if the king and that rook stand at home. The model stores the
// opposite sense, "has moved", so each right is inverted, and a king counts as moved only when
// both of its rights are gone.
void InstallCastlingFlags(const FenPosition& fen) {
    const Board& b = fen.Cells;
    bool whiteShort = fen.WhiteKingSide && b[26] == King && b[29] == Rook;
    bool whiteLong = fen.WhiteQueenSide && b[26] == King && b[22] == Rook;
    bool blackShort = fen.BlackKingSide && b[96] == -King && b[99] == -Rook;
    bool blackLong = fen.BlackQueenSide && b[96] == -King && b[92] == -Rook;
    Pos.WhiteRookH1Moved = !whiteShort;
    Pos.WhiteRookA1Moved = !whiteLong;
    Pos.WhiteKingMoved = !whiteShort && !whiteLong;
    Pos.BlackRookH8Moved = !blackShort;
    Pos.BlackRookA8Moved = !blackLong;
    Pos.BlackKingMoved = !blackShort && !blackLong;
}

char LetterOfPiece(PieceCode piece) {
    const char letter = KindLetter(piece);
    return piece > 0 ? letter : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

// Empty squares are counted and written as one digit before the next piece or at the end of the
// rank, so a lone white king on e1 gives "4K3".
std::string Placement() {
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        int empty = 0;
        for (int file = 1; file <= 8; ++file) {
            const PieceCode piece = Pos.GameBoard[SquareOf(file, rank)];
            if (piece == Empty) {
                ++empty;
                continue;
            }
            if (empty > 0) text += static_cast<char>('0' + empty);
            empty = 0;
            text += LetterOfPiece(piece);
        }
        if (empty > 0) text += static_cast<char>('0' + empty);
        if (rank > 1) text += '/';
    }
    return text;
}

// A right stands while the king and that rook are at home and neither has moved.
std::string CastlingRights() {
    const Board& b = Pos.GameBoard;
    std::string rights;
    const bool whiteHome = b[26] == King && !Pos.WhiteKingMoved;
    const bool blackHome = b[96] == -King && !Pos.BlackKingMoved;
    if (whiteHome && b[29] == Rook && !Pos.WhiteRookH1Moved) rights += 'K';
    if (whiteHome && b[22] == Rook && !Pos.WhiteRookA1Moved) rights += 'Q';
    if (blackHome && b[99] == -Rook && !Pos.BlackRookH8Moved) rights += 'k';
    if (blackHome && b[92] == -Rook && !Pos.BlackRookA8Moved) rights += 'q';
    return rights.empty() ? "-" : rights;
}

}  // namespace

// The en passant square is written as the model holds it, 0 becoming "-"; the side to move and
// both counters come from the caller, not from Pos.
std::string CurrentFen(bool whiteToMove, int fullMoveNumber, int halfMoveClock) {
    const Square passed = Pos.EnPassantTarget[1];
    return Placement() + (whiteToMove ? " w " : " b ") + CastlingRights() + " " +
           (passed != 0 ? SquareName(passed) : std::string("-")) + " " + std::to_string(halfMoveClock) + " " +
           std::to_string(fullMoveNumber);
}

std::vector<std::string> SplitFenFields(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

// Takes four to six fields; the two counters may be left out. After a failure fen may be partly
// filled, so only a record that returned an empty reason is fit for InstallFen.
std::string ParseFen(const std::vector<std::string>& fields, FenPosition& fen) {
    fen = FenPosition{};
    if (fields.size() < 4) return "a FEN needs placement, side, castling and en passant fields";
    if (fields.size() > 6) return "too many FEN fields";
    if (std::string why = ParsePlacement(fields[0], fen.Cells); !why.empty()) return why;
    // Needs the placement already parsed, and guarantees the single king of each colour that
    // InstallFen looks for.
    if (std::string why = CheckPieces(fen.Cells); !why.empty()) return why;
    if (fields[1] != "w" && fields[1] != "b") return "the side to move must be w or b";
    fen.WhiteToMove = fields[1] == "w";
    if (std::string why = ParseCastling(fields[2], fen); !why.empty()) return why;
    if (std::string why = ParseEnPassant(fields[3], fen); !why.empty()) return why;
    if (fields.size() > 4 && !ParseCounter(fields[4], 100000, fen.HalfMoveClock))
        return "bad half-move clock";
    if (fields.size() > 5 && !ParseCounter(fields[5], MaxMoveNumber, fen.FullMoveNumber))
        return "bad full-move number";
    // A move number of 0 is accepted and raised to 1.
    fen.FullMoveNumber = std::max(fen.FullMoveNumber, 1);
    return "";
}

// Expects a record that ParseFen accepted: with a king missing, that king's square would keep its
// value from the previous position.
void InstallFen(const FenPosition& fen) {
    Pos.GameBoard = fen.Cells;
    // 22 is a1 and 99 is h8; the border cells between the ranks hold OffBoard and match neither
    // king.
    for (Square sq = 22; sq <= 99; ++sq) {
        if (fen.Cells[sq] == King) Pos.WhiteKingSquare = sq;
        if (fen.Cells[sq] == -King) Pos.BlackKingSquare = sq;
    }
    Pos.SideToMove = fen.WhiteToMove;
    Pos.EnPassantTarget[1] = UsableEnPassant(fen);
    InstallCastlingFlags(fen);
    InvalidateHistory();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
}

// The counters are not compared, and an en passant square that no pawn passed over does not spoil
// the match. The whole boards can be compared because ParsePlacement fills the border alike in
// both.
bool IsStartPosition(const FenPosition& fen) {
    FenPosition start;
    ParseFen(SplitFenFields(StartFen), start);
    return fen.Cells == start.Cells && fen.WhiteToMove && fen.WhiteKingSide && fen.WhiteQueenSide &&
           fen.BlackKingSide && fen.BlackQueenSide && UsableEnPassant(fen) == 0;
}

}  // namespace zamu
