/*
 * These helpers give the search tests answers worked out from the rules alone, by generating moves
 * and making and unmaking them on the shared Pos. Each game move is taken back before its helper
 * returns, but the move lists of the plies used stay overwritten. PrepareRoot is the one that
 * writes to Srch.
 */
#include "tests/search/search_fixture.h"

#include "rules/movegen.h"
#include "rules/perft.h"
#include "search/search.h"

namespace zamu::testing {

// Lists are filled from index 1, which leaves 0 free to mean not found.
int IndexOf(int ply, const std::string& move) {
    const Square from = Sq(move.substr(0, 2)), to = Sq(move.substr(2, 2));
    const PlyMoveList& list = Pos.MoveList[ply];
    for (int i = 1; i <= list.Count; ++i)
        if (list.Moves[i].From == from && list.Moves[i].To == to) return i;
    return 0;
}

void PrepareRoot(bool white) {
    static constexpr int Value[7] = {0, 0, 900, 500, 300, 300, 100};
    int balance = 0, whitePieces = 0, blackPieces = 0;
    for (int square = 22; square <= 99; ++square) {
        const int cell = Pos.GameBoard[square];
        if (cell >= 1 && cell <= 6) {
            balance += Value[cell];
            ++whitePieces;
        } else if (cell < 0) {
            // Black cells are negative, so a cell of -3 subtracts Value[3], or 500.
            balance -= Value[-cell];
            ++blackPieces;
        }
    }
    Srch.MaterialBalance = static_cast<int16_t>(balance);
    Srch.RunningEval = Srch.MaterialBalance;
    // The count includes the king, so 1 means nothing else is left.
    Srch.LoneWhiteKing = whitePieces == 1;
    Srch.LoneBlackKing = blackPieces == 1;
    Srch.PawnAdvanceBonus = static_cast<int16_t>(Srch.MoveNumber / 11);
    GenerateMoves(white, 1);
}

int RepliesAfter(bool white, const std::string& move) {
    GameMoveUndo undo;
    MakeGameMove(Sq(move.substr(0, 2)), Sq(move.substr(2, 2)), 1, undo);
    GenerateMoves(!white, 2);
    // When the move mates, this is the Checkmate marker, not a number of replies.
    const int replies = Pos.MoveList[2].Count;
    UnmakeGameMove(undo, 1);
    return replies;
}

// The deeper calls use only the lists of the plies below, so the lists of ply and ply + 1
// survive them.
bool ForcesMate(bool white, int moves, int ply) {
    GenerateMoves(white, static_cast<int16_t>(ply));
    const PlyMoveList& mine = Pos.MoveList[ply];
    for (int i = 1; i <= mine.Count; ++i) {
        GameMoveUndo undo;
        MakeGameMove(mine.Moves[i].From, mine.Moves[i].To, static_cast<int16_t>(ply), undo);
        GenerateMoves(!white, static_cast<int16_t>(ply + 1));
        const PlyMoveList& theirs = Pos.MoveList[ply + 1];
        // Stalemate also leaves no replies but lacks the marker, so it does not count as mate.
        bool mates = theirs.Count == Checkmate;
        if (theirs.Count > 0 && moves > 1) {
            mates = true;
            for (int j = 1; j <= theirs.Count && mates; ++j) {
                GameMoveUndo reply;
                MakeGameMove(theirs.Moves[j].From, theirs.Moves[j].To, static_cast<int16_t>(ply + 1), reply);
                // Two plies per own move: with moves = 2 from ply 1, White's lists are 1 and 3,
                // the replies 2 and 4.
                mates = ForcesMate(white, moves - 1, ply + 2);
                UnmakeGameMove(reply, static_cast<int16_t>(ply + 1));
            }
        }
        // Taken back before the early return, so success also leaves the board as it was.
        UnmakeGameMove(undo, static_cast<int16_t>(ply));
        if (mates) return true;
    }
    return false;
}

bool MoveForcesMate(bool white, const Move& move, int moves) {
    GameMoveUndo undo;
    MakeGameMove(move.From, move.To, 1, undo);
    GenerateMoves(!white, 2);
    const PlyMoveList& theirs = Pos.MoveList[2];
    bool mates = theirs.Count == Checkmate;
    if (theirs.Count > 0 && moves > 1) {
        mates = true;
        for (int j = 1; j <= theirs.Count && mates; ++j) {
            GameMoveUndo reply;
            MakeGameMove(theirs.Moves[j].From, theirs.Moves[j].To, 2, reply);
            // Starts at ply 3 because list 2 is still being walked here.
            mates = ForcesMate(white, moves - 1, 3);
            UnmakeGameMove(reply, 2);
        }
    }
    UnmakeGameMove(undo, 1);
    return mates;
}

}  // namespace zamu::testing
