// The recursive search below the root: minimax on White's scale (White maximises, Black
// minimises, no negation), with the line's evaluation built up move by move.
#include "search/search.h"

#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include "rules/engine_settings.h"
#include "rules/movegen.h"
#include "search/last_ply.h"
#include "search/line_move.h"
#include "search/think_internal.h"

namespace zamu {

namespace {

using namespace line;

constexpr int CheckPass = 1;
constexpr int QuietPass = 7;

// The pass in which a move is tried: checks first, then captures from the queen down (a pawn
// about to promote goes with the queen captures), quiet moves last; quiet evasions go with
// the pawn captures.  A pawn about to promote is a white pawn above 80 or a black pawn below
// 40; only squares 82..89 and 32..39 hold such pawns with moves.
constexpr int PromotingPass = 2;

int QuietMovePass(bool checked) { return checked ? 6 : QuietPass; }

// Bit k: a pawn of the side on square base + k, about to promote.  The eight cells are
// compared at once as the bytes of one word.
unsigned PromotingPawns(bool white, int base) {
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full, Ones = 0x0101010101010101ull;
    uint64_t cells;
    std::memcpy(&cells, &Pos.GameBoard[base], sizeof cells);
    const uint64_t pawn = Ones * static_cast<uint8_t>(white ? WhitePawn : BlackPawn);
    const uint64_t x = cells ^ pawn;                          // a zero byte where a pawn stands
    const uint64_t zeros = ~(((x & Low7) + Low7) | x | Low7);   // 0x80 in exactly those bytes
    // Gather the eight flags, byte k's into bit k.
    return static_cast<unsigned>((((zeros >> 7) * 0x0102040810204080ull) >> 56) & 0xFF);
}

// The last two plies of a normal iteration try only checks, captures and promotions.
bool InSelectiveZone(int ply) {
    return Engine.MateDepth == 0 && !Srch.MatePhase && ply > Srch.MaxDepth - 2;
}

// Terms added when the move is on the board, before the replies are generated.
void AddMoveTerms(const LineMove& m, int ply, bool checkingPass) {
    int change = CaptureTerm(m, LineCaptureValue);
    if (checkingPass) change += m.Piece > 0 ? 15 : -15;
    if (ply < 5) change += DoubledPawnTerm(m);
    if (m.Captured != Empty) {
        // Trading pieces helps the side that is ahead.
        if (Srch.MaterialBalance > 250) change += 3;
        if (Srch.MaterialBalance < -250) change -= 3;
    }
    if (ply == Srch.MaxDepth) {
        // A lone king is driven toward the edge.
        if (Srch.LoneWhiteKing) change -= LoneKingDistance(Pos.WhiteKingSquare);
        if (Srch.LoneBlackKing) change += LoneKingDistance(Pos.BlackKingSquare);
    }
    if (m.Piece == WhitePawn && m.To > 90) change += 750;
    if (m.Piece == BlackPawn && m.To < 30) change -= 750;
    Srch.RunningEval += change;
}

// Terms that need the replies: the piece left en prise at the last ply, and mobility in
// shallow iterations.
void AddReplyTerms(const LineMove& m, int ply, int16_t replies) {
    if (ply >= Srch.MaxDepth && replies >= 1)
        Srch.RunningEval += HangingTerm(m, ply + 1, LineHangingValue);
    if (Srch.MaxDepth < 3) Srch.RunningEval += m.Piece > 0 ? -replies : replies;
}

// The last ply of a normal iteration of depth 3 or more: mobility is not counted there, so
// only an empty list and the replies onto the arrival square matter.
bool QuickLastPly(int ply) {
    return Srch.QuickLastPly && ply == Srch.MaxDepth && !Srch.MatePhase && Srch.MaxDepth >= 3;
}

int16_t LastPlyReplyTerms(bool white, const LineMove& m, int nextPly, bool checks) {
    bool landsOn = false;
    const int16_t replies = LastPlyReplies(!white, static_cast<int16_t>(nextPly), m.To, checks, landsOn);
    if (landsOn) {
        const int value = LineHangingValue[Kind(m.Piece)];
        Srch.RunningEval += m.Piece > 0 ? -value : value;
    }
    return replies;
}

// The mate hunt follows only attacking moves that leave the defender one or two replies.
int MateReplyLimit(int ply) {
    if (Srch.LoneWhiteKing || Srch.LoneBlackKing) return 1;
    return (!Srch.NarrowMateSearch && ply == 3) ? 2 : 1;
}

int16_t MoveValue(bool white, int ply, const Move& entry, int16_t replies) {
    const bool checks = entry.Score == 1;
    if (!Srch.MatePhase) {
        if (replies < 1 || ply == Srch.MaxDepth) return Srch.RunningEval;
        return Search(!white, static_cast<int16_t>(ply + 1), checks);
    }
    const bool tooManyReplies = replies > MateReplyLimit(ply) && ply % 2 == 1;
    if (tooManyReplies) return white ? -28400 : 28400;
    if (replies < 1 || ply == Srch.MaxDepth) return Srch.RunningEval;
    return Search(!white, static_cast<int16_t>(ply + 1), checks);
}

// Plays one move, scores it (recursing when the line goes on) and takes it back.
int16_t TryMove(bool white, int ply, const Move& entry, bool checkingPass) {
    const int nextPly = ply + 1;
    LineMove m = StartMove(entry);
    Pos.EnPassantTarget[nextPly] = 0;
    const int16_t savedEval = Srch.RunningEval;
    Pos.GameBoard[m.From] = Empty;
    PlaceMove(m, nextPly);
    if (!Srch.MatePhase) AddMoveTerms(m, ply, checkingPass);

    int16_t replies;
    if (QuickLastPly(ply)) {
        replies = LastPlyReplyTerms(white, m, nextPly, entry.Score == 1);
    } else {
        GenerateMoves(!white, static_cast<int16_t>(nextPly));
        replies = Pos.MoveList[nextPly].Count;
        if (!Srch.MatePhase) AddReplyTerms(m, ply, replies);
    }
    ScoreGameEnd(white, ply, replies);

    const int16_t value = MoveValue(white, ply, entry, replies);
    TakeBack(m, nextPly);
    Srch.RunningEval = savedEval;
    return value;
}

// A forced mate always cuts; otherwise the bound is the best of the ply above, at ply 2 the
// root's best with a margin of 40 points.
bool CutsOff(bool white, int ply, int best) {
    if (white ? best > 29900 : best < -29900) return true;
    if (Srch.MatePhase) return false;
    if (ply == 2) return white ? best - 40 > Srch.PlyBest[1] : best + 40 < Srch.PlyBest[1];
    return white ? best >= Srch.PlyBest[ply - 1] : best <= Srch.PlyBest[ply - 1];
}

// The bound this ply gives the ply below it.
void RaisePlyBest(bool white, int ply, int best) {
    if (Srch.MatePhase || ply >= Srch.MaxDepth) return;
    int16_t& plyBest = Srch.PlyBest[ply];
    if (white ? plyBest < best : plyBest > best) plyBest = static_cast<int16_t>(best);
}

// The pass of every entry of a node's list, worked out once for the seven passes.
struct NodeClasses {
    // The browser's vector instructions read and write sixteen entries at a time: those past
    // the list's count hold anything and are never taken.
    uint8_t Of[MaxMoves + 1 + 15];

    NodeClasses(const PlyMoveList& list, bool white, bool checked) {
        const uint8_t quiet = static_cast<uint8_t>(QuietMovePass(checked));
        int i = 1;
#ifdef __wasm_simd128__
        // The Score bytes of sixteen entries, every third byte of 48, into one vector.
        const v128_t first = wasm_i8x16_make(2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        const v128_t second = wasm_i8x16_make(-1, -1, -1, -1, -1, 1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1);
        const v128_t third = wasm_i8x16_make(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15);
        const v128_t quiets = wasm_i8x16_splat(static_cast<int8_t>(quiet));
        for (; i <= list.Count && i + 15 <= MaxMoves; i += 16) {
            const uint8_t* bytes = &list.Moves[i].From;
            const v128_t scores = wasm_v128_or(
                wasm_v128_or(wasm_i8x16_swizzle(wasm_v128_load(bytes), first),
                             wasm_i8x16_swizzle(wasm_v128_load(bytes + 16), second)),
                wasm_i8x16_swizzle(wasm_v128_load(bytes + 32), third));
            const v128_t none = wasm_i8x16_eq(scores, wasm_i8x16_splat(0));
            wasm_v128_store(&Of[i], wasm_v128_bitselect(quiets, scores, none));
        }
#endif
        for (; i <= list.Count; ++i) {
            const uint8_t score = list.Moves[i].Score;
            Of[i] = score != 0 ? score : quiet;
        }
        const int base = white ? 82 : 32;
        const unsigned pawns = PromotingPawns(white, base);
        if (pawns == 0) return;
        for (int i = 1; i <= list.Count; ++i) {
            const unsigned k = static_cast<unsigned>(list.Moves[i].From - base);
            if (k < 8 && (pawns >> k & 1)) Of[i] = PromotingPass;
        }
    }
};

// The first entry of class `pass` in at..end, or nullptr.  The browser's C library looks
// byte by byte behind a call, so the browser build looks sixteen entries at once with its
// vector instructions, or else eight entries a word, inline (the native C library's vector
// search stays faster natively).  Within a word the lowest marked byte is a true match: a
// borrow marks only bytes above one.  Up to 15 bytes past `end` may be read (NodeClasses has them).
const uint8_t* NextOfClass(const uint8_t* at, const uint8_t* end, int pass) {
#if defined(__wasm_simd128__)
    const v128_t pattern = wasm_i8x16_splat(static_cast<int8_t>(pass));
    for (; at < end; at += 16) {
        const uint32_t matches = wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(at), pattern));
        if (matches != 0) {
            const uint8_t* found = at + std::countr_zero(matches);
            return found < end ? found : nullptr;
        }
    }
    return nullptr;
#elif defined(__EMSCRIPTEN__)
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    const uint64_t pattern = ones * static_cast<uint8_t>(pass);
    for (; end - at >= 8; at += 8) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);   // little-endian: the first entry is the low byte
        const uint64_t diff = word ^ pattern;
        const uint64_t matches = (diff - ones) & ~diff & highs;
        if (matches != 0) return at + std::countr_zero(matches) / 8;
    }
    for (; at != end; ++at) {
        if (*at == pass) return at;
    }
    return nullptr;
#else
    return static_cast<const uint8_t*>(std::memchr(at, pass, static_cast<size_t>(end - at)));
#endif
}

bool HasQuietMove(const PlyMoveList& list) {
    for (int i = 1; i <= list.Count; ++i)
        if (list.Moves[i].Score == 0) return true;
    return false;
}

}  // namespace

void OrderNode(bool white, int ply, bool checked, NodeOrder& order) {
    const PlyMoveList& list = Pos.MoveList[ply];
    const NodeClasses classes(list, white, checked);
    const int lastPass = InSelectiveZone(ply) ? 6 : QuietPass;
    order.Count = 0;
    for (int pass = 1; pass <= lastPass; ++pass) {
        for (int i = 1; i <= list.Count; ++i) {
            if (classes.Of[i] != pass) continue;
            ++order.Count;
            order.Index[order.Count] = static_cast<uint8_t>(i);
            order.Pass[order.Count] = static_cast<uint8_t>(pass);
        }
    }
}

int StartingBest(bool white, int ply) {
    if (InSelectiveZone(ply) && HasQuietMove(Pos.MoveList[ply])) return Srch.RunningEval;
    return white ? -32000 : 32000;
}

int16_t TryReply(bool white, int ply, int index, int pass) {
    return TryMove(white, ply, Pos.MoveList[ply].Moves[index], pass == CheckPass);
}

bool NodeCutsOff(bool white, int ply, int best) { return CutsOff(white, ply, best); }

void RaiseNodeBound(bool white, int ply, int best) { RaisePlyBest(white, ply, best); }

int16_t Search(bool white, int16_t ply, bool checked) {
    const PlyMoveList& list = Pos.MoveList[ply];
    const bool selective = InSelectiveZone(ply);
    const NodeClasses classes(list, white, checked);

    int best = white ? -32000 : 32000;
    // Stand-pat: in the selective zone a side with a quiet move may decline every forcing one.
    if (selective && HasQuietMove(list)) best = Srch.RunningEval;
    Srch.PlyBest[ply] = white ? -31000 : 31000;

    bool cut = false;
    auto tryEntry = [&](int i, int pass) {
        const int value = TryMove(white, ply, list.Moves[i], pass == CheckPass);
        if (white ? value > best : value < best) best = value;
        cut = CutsOff(white, ply, best);
        RaisePlyBest(white, ply, best);
    };
    // A stop that came with this node's own list: the first pass looks at the first entry
    // and ends there, and so does the node.
    if (Srch.StopSearch) {
        if (classes.Of[1] == CheckPass) tryEntry(1, CheckPass);
        return static_cast<int16_t>(best);
    }
    // Otherwise only a tried move can bring a stop or a cut-off, so each pass goes from one
    // entry of its class to the next.
    const int lastPass = selective ? 6 : QuietPass;
    const uint8_t* const end = classes.Of + 1 + list.Count;
    for (int pass = 1; pass <= lastPass && !cut && !Srch.StopSearch; ++pass) {
        for (const uint8_t* at = classes.Of + 1;; ++at) {
            at = NextOfClass(at, end, pass);
            if (at == nullptr) break;
            tryEntry(static_cast<int>(at - classes.Of), pass);
            if (cut || Srch.StopSearch) break;
        }
    }
    return static_cast<int16_t>(best);
}

}  // namespace zamu
