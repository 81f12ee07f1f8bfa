// go perft: the legal move sequences below each root move, in the form of the common divide.
#include "rules/movegen.h"
#include "rules/perft.h"
#include "uci/uci.h"

namespace zamu {

uint64_t RunPerft(int depth, bool report, bool listLeaves) {
    bool white = Pos.SideToMove;
    GenerateMoves(white, 1);
    // The counts below the root use the lists of ply 2 and deeper, so this one stays.
    const PlyMoveList& root = Pos.MoveList[1];
    PerftOptions options;
    options.ListLeaves = listLeaves;
    options.Stop = &CountStopFlag();
    uint64_t total = depth <= 0 ? 1 : 0;
    for (int i = 1; depth > 0 && i <= root.Count; ++i) {
        Square from = root.Moves[i].From, to = root.Moves[i].To;
        std::string name = UciMoveText(from, to);
        uint64_t count = 1;
        if (depth > 1) {
            GameMoveUndo undo;
            MakeGameMove(from, to, 1, undo);
            count = Perft(!white, depth - 1, 2, options);
            UnmakeGameMove(undo, 1);
        }
        // A count cut short is no result: neither its line nor a total is shown.
        if (CountStopped()) {
            SendInfoString("perft stopped");
            return 0;
        }
        if (report) Send(name + ": " + std::to_string(count));
        total += count;
    }
    if (report) {
        Send("");
        Send("Nodes searched: " + std::to_string(total));
    }
    return total;
}

}  // namespace zamu
