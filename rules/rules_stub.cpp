// Placeholder definitions until the rules are written. Delete as implemented.
#include "rules/movegen.h"
#include "rules/perft.h"

namespace zamu {
PositionTables Pos;
std::string SquareName(Square) { return "a1"; }
std::string MoveName(Square, Square) { return "a1a1"; }
// Array assignment copies all 121 cells, border and unused cell 0 included.
void CopyBoard(Board& to, const Board& from) { to = from; }
void PushHistory() {}
void InvalidateHistory() {}
bool SamePlacement(const Board&, const Board&) { return false; }
void SetInitialPosition() {}
// Falls back on the member initialisers: kings on 26 and 96, White to move, and every board cell
// 0, which reads as Empty rather than OffBoard.
void ResetPositionState() { Pos = PositionTables{}; }
void MakeMove(GenState&, Square, Square) {}
void UnmakeMove(GenState&, Square, Square) {}
bool InCheck(const GenState&) { return false; }
bool InCheck(bool) { return false; }
void AddMove(GenState&, Square, Square) {}
// -1 is the Stalemate code, so a loop over entries 1..Count runs zero times.
void GenerateMoves(bool, int16_t ply) { Pos.MoveList[ply].Count = -1; }
void MakeGameMove(Square, Square, int16_t, GameMoveUndo&) {}
void UnmakeGameMove(const GameMoveUndo&, int16_t) {}
uint64_t Perft(bool, int, int16_t) { return 0; }
}  // namespace zamu
