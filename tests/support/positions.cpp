/*
 * Fills the global Pos and Game for tests along two routes. FEN text is split into fields, parsed
 * by ParseFen and passed to InstallParsed; LoadPlacement and LoadUncheckedFen wrap that route,
 * while SetPosition writes the boards directly. Parsing ends before anything is installed, so
 * refused text changes nothing. PlayRandomGameMove then advances whatever position is in Pos.
 */
#include "tests/support/positions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "rules/fen.h"
#include "rules/movegen.h"
#include "rules/perft.h"
#include "control/game_state.h"

namespace zamu::testing {

namespace {

// Piece codes are signed, White positive and Black negative. With two kings of a colour the later
// call wins.
void NoteKingSquare(Square sq, int8_t piece) {
    if (piece == King) Pos.WhiteKingSquare = sq;
    if (piece == -King) Pos.BlackKingSquare = sq;
}

int8_t UncheckedPiece(char letter) {
    const char* kinds = "kqrbnp";   // King 1 ... Pawn 6
    const char* found = std::strchr(kinds, std::tolower(static_cast<unsigned char>(letter)));
    // strchr also matches the terminating null, so without the zero test a null letter would
    // become kind 7. 'N' is found at index 4 and gives 5, 'n' gives -5.
    if (letter == 0 || found == nullptr) return Empty;
    const auto kind = static_cast<int8_t>(found - kinds + 1);
    return std::isupper(static_cast<unsigned char>(letter)) ? kind : static_cast<int8_t>(-kind);
}

// Any pieces on the 64 squares; false when the text does not cover them exactly.
bool ReadUncheckedPlacement(const std::string& placement, Board& cells) {
    ClearPlayingSquares(cells);
    int rank = 8, file = 1;
    for (char c : placement) {
        if (c == '/') {
            // file is the next file to fill, so 9 means the rank is complete; a slash after rank 1
            // is refused.
            if (file != 9 || rank == 1) return false;
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            // An "8" on an empty rank moves file from 1 to 9; a "3" at file 7 gives 10 and is
            // refused.
            file += c - '0';
            if (file > 9) return false;
        } else {
            const int8_t piece = UncheckedPiece(c);
            if (piece == Empty || file > 8) return false;
            cells[SquareOf(file++, rank)] = piece;
        }
    }
    return rank == 1 && file == 9;
}

// As the game and the engine install a FEN: the position, then the game's numbers.
void InstallParsed(const FenPosition& parsed) {
    InstallFen(parsed);
    Game.MoveNumber = static_cast<int16_t>(parsed.FullMoveNumber);
    Game.MoveText.clear();
}

}  // namespace

bool LoadFen(const std::string& fen, std::string* why) {
    // A lone board field gets no padding here and goes to ParseFen as it is.
    std::vector<std::string> fields = SplitFenFields(fen);
    while (fields.size() >= 2 && fields.size() < 4) fields.push_back("-");
    FenPosition parsed;
    const std::string reason = ParseFen(fields, parsed);
    if (why) *why = reason;
    if (!reason.empty()) return false;
    InstallParsed(parsed);
    return true;
}

void LoadPlacement(const std::string& placement, const std::string& castling, Square enPassant) {
    // InstallParsed overwrites the move number and clears the move text, so both are saved first
    // and put back after the load.
    const int16_t moveNumber = Game.MoveNumber;
    const std::string moveText = Game.MoveText;
    const Board shown = Pos.ShownBoard;
    const std::string fen = placement + (Pos.SideToMove ? " w " : " b ") +
                            (castling.empty() ? "-" : castling) + " " +
                            (enPassant ? SquareName(enPassant) : "-");
    std::string why;
    if (!LoadFen(fen, &why)) throw std::invalid_argument(why + ": " + fen);
    // Read back after the load, since InstallFen may have dropped the requested square.
    const Square target = Pos.EnPassantTarget[1];
    std::fill(std::begin(Pos.EnPassantTarget), std::end(Pos.EnPassantTarget), Square{0});
    Pos.EnPassantTarget[1] = target;
    Game.MoveNumber = moveNumber;
    Game.MoveText = moveText;
    Pos.ShownBoard = shown;
}

std::string PlacementText() {
    // Indexed by piece code + 6: -6 gives 'p', 0 gives '.', 3 gives 'R'.
    static const char letters[] = "pnbrqk.KQRBNP";
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) text += letters[Pos.GameBoard[SquareOf(file, rank)] + 6];
        if (rank > 1) text += '/';
    }
    return text;
}

Square Sq(const std::string& name) {
    return SquareOf(name.at(0) - 'a' + 1, name.at(1) - '0');
}

void ClearPlayingSquares(Board& board) {
    board.fill(OffBoard);
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file) board[SquareOf(file, rank)] = Empty;
}

bool LoadUncheckedFen(const std::string& fen) {
    std::vector<std::string> fields = SplitFenFields(fen);
    if (fields.empty()) return false;
    Board cells;
    if (!ReadUncheckedPlacement(fields[0], cells)) return false;
    // The reader reads the other fields against a legal stand-in board; InstallFen then judges
    // the castling rights and the en-passant square on the real one.
    fields[0] = "4k3/8/8/8/8/8/8/4K3";
    while (fields.size() < 4) fields.push_back("-");
    FenPosition parsed;
    if (!ParseFen(fields, parsed).empty()) return false;
    parsed.Cells = cells;
    InstallParsed(parsed);
    return true;
}

void SetPosition(std::initializer_list<Placement> pieces) {
    ClearPlayingSquares(Pos.GameBoard);
    // A colour with no king in the list keeps its previous king square.
    for (const Placement& p : pieces) {
        Pos.GameBoard[p.square] = p.piece;
        NoteKingSquare(p.square, p.piece);
    }
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
}

bool PlayRandomGameMove(bool white, std::mt19937& random) {
    GenerateMoves(white, 1);
    const PlyMoveList& list = Pos.MoveList[1];
    if (list.Count <= 0) return false;
    // The list is filled from index 1: with 20 moves the remainder is 0 to 19 and the index 1 to
    // 20.
    const Move m = list.Moves[1 + random() % list.Count];
    GameMoveUndo undo;
    MakeGameMove(m.From, m.To, 1, undo);
    // The move made at ply 1 leaves its target in slot 2, while the next call generates from slot
    // 1.
    Pos.EnPassantTarget[1] = Pos.EnPassantTarget[2];
    return true;
}

}  // namespace zamu::testing
