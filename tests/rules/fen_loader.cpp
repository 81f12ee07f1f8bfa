/*
 * Turns FEN text into the shared Pos and prints its board back as text. LoadFen splits the fields
 * and hands the first to LoadPlacement, which rebuilds the whole board; the flags and the
 * en-passant target follow once the placement and side are accepted. PlacementText only reads the
 * board.
 */
#include "tests/rules/fen_loader.h"

#include <sstream>

#include "rules/position.h"

namespace zamu::rules_test {

namespace {

int PieceFromLetter(char letter) {
    switch (letter) {
        case 'K': return King;   case 'k': return -King;
        case 'Q': return Queen;  case 'q': return -Queen;
        case 'R': return Rook;   case 'r': return -Rook;
        case 'B': return Bishop; case 'b': return -Bishop;
        case 'N': return Knight; case 'n': return -Knight;
        case 'P': return Pawn;   case 'p': return -Pawn;
        default: return 0;
    }
}

bool LoadPlacement(const std::string& placement) {
    Board& board = Pos.GameBoard;
    // The border must hold OffBoard, since a walk along a line stops only at a cell that is not
    // Empty.
    board.fill(OffBoard);
    for (int sq = 22; sq <= 99; ++sq) {
        if (IsPlayingSquare(sq)) board[sq] = Empty;
    }
    // file is the next file to fill, so 9 means a full rank: "3p4" goes 1, 4, 5, 9.
    int rank = 8, file = 1;
    for (char c : placement) {
        if (c == '/') {
            if (file != 9 || rank == 1) return false;
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 9) return false;
        } else {
            int piece = PieceFromLetter(c);
            if (piece == 0 || file > 8) return false;
            Square sq = SquareOf(file, rank);
            board[sq] = static_cast<int8_t>(piece);
            // With several kings of a colour the last one read is recorded; with none the old
            // square stays.
            if (piece == King) Pos.WhiteKingSquare = sq;
            if (piece == -King) Pos.BlackKingSquare = sq;
            ++file;
        }
    }
    return rank == 1 && file == 9;
}

}  // namespace

bool LoadFen(const std::string& fen) {
    std::istringstream in(fen);
    // A missing field leaves its default, so placement and side are enough.
    std::string placement, side, castling = "-", enPassant = "-";
    in >> placement >> side >> castling >> enPassant;
    if (!LoadPlacement(placement) || (side != "w" && side != "b")) return false;
    Pos.SideToMove = side == "w";

    auto has = [&](char right) { return castling.find(right) != std::string::npos; };
    Pos.WhiteRookH1Moved = !has('K');
    Pos.WhiteRookA1Moved = !has('Q');
    // One remaining right keeps the king unmoved: "K" marks only the a1 rook as moved for White.
    Pos.WhiteKingMoved = !has('K') && !has('Q');
    Pos.BlackRookH8Moved = !has('k');
    Pos.BlackRookA8Moved = !has('q');
    Pos.BlackKingMoved = !has('k') && !has('q');

    Pos.EnPassantTarget[1] = 0;
    if (enPassant != "-") {
        if (enPassant.size() != 2 || enPassant[0] < 'a' || enPassant[0] > 'h' || enPassant[1] < '1' ||
            enPassant[1] > '8') {
            return false;
        }
        Pos.EnPassantTarget[1] = SquareOf(enPassant[0] - 'a' + 1, enPassant[1] - '0');
    }
    return true;
}

std::string PlacementText() {
    static const char letters[] = "pnbrqk.KQRBNP";
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        // Piece values run from -6 to 6, so adding 6 gives the index; an empty square prints as a
        // dot, not as a digit run.
        for (int file = 1; file <= 8; ++file) text += letters[Pos.GameBoard[SquareOf(file, rank)] + 6];
        if (rank > 1) text += '/';
    }
    return text;
}

}  // namespace zamu::rules_test
