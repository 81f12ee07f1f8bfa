// Every move played in the game goes through ApplyGameMove: the board with its castling rook,
// en-passant capture and promotion, the game-level rule state, the screen, the book's move
// text, the move list, the record file and the printer.
#include "control/apply.h"

#include <cstdio>
#include <cstdlib>

#include "control/game_state.h"
#include "control/gamelog.h"
#include "control/record.h"
#include "display/board.h"
#include "platform/devices.h"
#include "platform/surface.h"

namespace zamu {

namespace {

constexpr int MoveTextGrowthLimit = 102;   // appended only while shorter, so at most 104
constexpr int ListRowHeight = 30;
constexpr int WhiteColumnX = 460;
constexpr int WhiteColumnY = 50;
constexpr int BlackColumnX = 540;
constexpr int BlackColumnY = 65;
constexpr int ListTextColor = 15;

// The move list shows a pawn's move without a letter.
char PieceLetter(int pieceCode) {
    const char letter = KindLetter(pieceCode);
    return letter == KindLetter(Pawn) ? ' ' : letter;
}

// The piece's move as listed: letter, from, capture mark, to ("Ng1-f3", " e5xd6").
std::string MoveBody(int pieceCode, Square from, Square to, bool capture) {
    return PieceLetter(pieceCode) + SquareName(from) + (capture ? 'x' : '-') + SquareName(to);
}

void SetCastlingFlags(PieceCode piece, Square from, Square to) {
    if (piece == King) Pos.WhiteKingMoved = true;
    if (piece == -King) Pos.BlackKingMoved = true;
    // A rook that leaves its corner, or is captured there, loses castling for good.
    auto touches = [&](Square corner) { return from == corner || to == corner; };
    if (touches(22)) Pos.WhiteRookA1Moved = true;
    if (touches(29)) Pos.WhiteRookH1Moved = true;
    if (touches(92)) Pos.BlackRookA8Moved = true;
    if (touches(99)) Pos.BlackRookH8Moved = true;
}

// Castling moves the rook too; the move list holds castling only when it is legal.
void MoveCastlingRook(PieceCode piece, Square from, Square to) {
    auto moveRook = [](Square rookFrom, Square rookTo, PieceCode rook) {
        Pos.GameBoard[rookFrom] = Empty;
        Pos.GameBoard[rookTo] = rook;
    };
    if (piece == King && from == 26 && to == 28) moveRook(29, 27, Rook);
    if (piece == King && from == 26 && to == 24) moveRook(22, 25, Rook);
    if (piece == -King && from == 96 && to == 98) moveRook(99, 97, -Rook);
    if (piece == -King && from == 96 && to == 94) moveRook(92, 95, -Rook);
}

// A pawn's diagonal step onto an empty square takes the pawn beside its start square.
bool RemovePawnTakenEnPassant(PieceCode piece, Square from, Square to) {
    Square taken = 0;
    if (piece == Pawn && to - from == 11) taken = static_cast<Square>(from + 1);
    if (piece == Pawn && to - from == 9) taken = static_cast<Square>(from - 1);
    if (piece == -Pawn && from - to == 11) taken = static_cast<Square>(from - 1);
    if (piece == -Pawn && from - to == 9) taken = static_cast<Square>(from + 1);
    if (taken == 0) return false;
    Pos.GameBoard[taken] = Empty;
    return true;
}

// What a move did that its listing tells: the piece as it stood on its start square, and
// whether it took something.
struct MoveFacts {
    PieceCode Mover = Empty;
    bool Capture = false;
};

// Steps on GameBoard before the redraw: the piece, the castling rook, promotion, the
// en-passant target and the pawn taken en passant.
MoveFacts MoveOnBoard(Square from, Square to) {
    const PieceCode mover = Pos.GameBoard[from];
    const PieceCode captured = Pos.GameBoard[to];
    PieceCode piece = mover;
    bool capture = captured != Empty;

    Pos.GameBoard[from] = Empty;
    Pos.EnPassantTarget[1] = 0;
    SetCastlingFlags(piece, from, to);
    MoveCastlingRook(piece, from, to);

    // Promotion is always to a queen.
    if (piece == Pawn && to > 90) piece = Queen;
    if (piece == -Pawn && to < 30) piece = -Queen;

    // A double step leaves the square it passed over as the en-passant target.
    if (piece == Pawn && to - from == 20) Pos.EnPassantTarget[1] = static_cast<int16_t>(to - 10);
    if (piece == -Pawn && from - to == 20) Pos.EnPassantTarget[1] = static_cast<int16_t>(to + 10);

    if (captured == Empty && RemovePawnTakenEnPassant(piece, from, to)) capture = true;

    Pos.GameBoard[to] = piece;
    return {mover, capture};
}

// Steps after the redraw: the history, the king squares and the book's move text.
void RecordOnBoard(Square from, Square to) {
    PushHistory();
    const PieceCode piece = Pos.GameBoard[to];
    if (piece == King) Pos.WhiteKingSquare = to;
    if (piece == -King) Pos.BlackKingSquare = to;
    if (Game.MoveText.size() < MoveTextGrowthLimit) Game.MoveText += SquareName(from) + SquareName(to);
}

}  // namespace

void ClearMoveList() {
    SetColor(0);
    for (int y = 40; y <= 420; ++y) Line(455, y, 630, y);
}

void ListMove(const std::string& line, bool whiteColumn, int moveNumber) {
    // The list restarts at the top with White's moves 1, 13, 25, ...
    if (ListRestartsWith(moveNumber, whiteColumn)) ClearMoveList();
    SetColor(ListTextColor);
    SetTextStyle(1);
    const int row = ((moveNumber - 1) % ListRows + ListRows) % ListRows;
    if (whiteColumn)
        OutTextXY(WhiteColumnX, row * ListRowHeight + WhiteColumnY, line);
    else
        OutTextXY(BlackColumnX, row * ListRowHeight + BlackColumnY, line);
}

void ReplayGameMove(Square from, Square to) {
    MoveOnBoard(from, to);
    RecordOnBoard(from, to);
}

std::string MoveLine(int pieceCode, Square from, Square to, bool capture, bool whiteColumn,
                     int moveNumber) {
    std::string lead = "  ";
    if (whiteColumn) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d.", moveNumber);
        lead = number;
    }
    return lead + "  " + MoveBody(pieceCode, from, to, capture);
}

std::string PrinterLine(int pieceCode, Square from, Square to, bool capture) {
    return MoveBody(pieceCode, from, to, capture);
}

void ApplyGameMove(Square from, Square to, bool whiteColumn) {
    NoteMoveBefore(from, to, whiteColumn);
    const MoveFacts facts = MoveOnBoard(from, to);
    RedrawChanged(Game.Autoplay, Game.HumanSide);
    RecordOnBoard(from, to);

    // The letter and the capture mark describe the piece as it stood on its start square.
    const std::string line = MoveLine(facts.Mover, from, to, facts.Capture, whiteColumn, Game.MoveNumber);
    ListMove(line, whiteColumn, Game.MoveNumber);
    if (Game.RecordOpen) WriteRecordMove(line, whiteColumn, Game.MoveNumber);
    if (Game.Auto232) PrinterWriteLine(PrinterLine(facts.Mover, from, to, facts.Capture));
    SetTextStyle(1);
    NoteMoveAfter(line);
}

}  // namespace zamu
