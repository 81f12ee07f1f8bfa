// Long algebraic moves checked against the legal moves and played as game moves.
#include <cctype>

#include "control/apply.h"
#include "rules/movegen.h"
#include "control/game_state.h"
#include "uci/uci.h"

namespace zamu {

namespace {

// An unknown letter gives Empty, which ParseLegalMove takes as a refusal; either case is accepted,
// so "e7e8N" reads like "e7e8n".
PieceCode PromotionFromLetter(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'q': return Queen;
        case 'r': return Rook;
        case 'b': return Bishop;
        case 'n': return Knight;
        default: return Empty;
    }
}

// Reads the piece on `from`, so it must be asked before the move is played.
bool IsPromotion(Square from, Square to) {
    PieceCode piece = Pos.GameBoard[from];
    return (piece == Pawn && to > 90) || (piece == -Pawn && to < 30);
}

// Returns 0 for "no square". It reads two characters without a length check, so the caller must
// make sure they are there.
Square SquareFromText(const std::string& text, size_t at) {
    char file = text[at], rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return 0;
    return SquareOf(file - 'a' + 1, rank - '0');
}

}  // namespace

std::string ParseLegalMove(const std::string& text, UciMove& move) {
    move = UciMove{};
    if (text.size() != 4 && text.size() != 5) return "not a move: " + Shown(text);
    Square from = SquareFromText(text, 0), to = SquareFromText(text, 2);
    if (from == 0 || to == 0) return "not a move: " + Shown(text);
    // Overwrites the ply 1 list, and tests against the board as it stands, so earlier moves of a
    // line must already be played.
    GenerateMoves(Pos.SideToMove, 1);
    const PlyMoveList& list = Pos.MoveList[1];
    bool found = false;
    for (int i = 1; i <= list.Count && !found; ++i)
        found = list.Moves[i].From == from && list.Moves[i].To == to;
    if (!found) return "illegal move: " + Shown(text);
    if (IsPromotion(from, to)) {
        // A bare "e7e8" means a queen, "e7e8n" a knight, and "e7e8k" is refused.
        move.Promotion = text.size() == 5 ? PromotionFromLetter(text[4]) : Queen;
        if (move.Promotion == Empty) return "illegal move: " + Shown(text);
    } else if (text.size() == 5) {
        return "illegal move: " + Shown(text) + " is not a promotion";
    }
    move.From = from;
    move.To = to;
    return "";
}

std::string UciMoveText(Square from, Square to) {
    return MoveName(from, to) + (IsPromotion(from, to) ? "q" : "");
}

bool PlayUciMove(const UciMove& move, bool& underpromoted) {
    bool white = Pos.SideToMove;
    Game.HumanSide = white;     // a move shown as the human's is redrawn without a pause
    Game.Autoplay = false;
    ApplyGameMove(move.From, move.To, white);
    // Black's pieces are negative codes, so the sign follows the side that moved. Both boards are
    // changed to keep them in step.
    if (move.Promotion != Empty && move.Promotion != Queen) {
        PieceCode piece = white ? move.Promotion : static_cast<PieceCode>(-move.Promotion);
        Pos.GameBoard[move.To] = piece;
        Pos.ShownBoard[move.To] = piece;
        // Only ever set, never cleared here: one underpromotion marks the whole line.
        underpromoted = true;
    }
    // The number grows when the turn comes back to White, that is after Black's move.
    Pos.SideToMove = !white;
    // The number is held at its largest, so that a game set up there goes on.
    if (Pos.SideToMove && Game.MoveNumber < MaxMoveNumber) ++Game.MoveNumber;
    return true;
}

}  // namespace zamu
