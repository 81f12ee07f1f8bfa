// The quick path of the generator.
//
// A move that is not a king move, castling or en passant changes only its two squares, so it
// can only expose its own king along the line through the square it leaves, and one look along
// the eight lines from the king (the pins) replaces the check test after every move.  When the
// king stands in check, such a move must besides land on the checking piece or, for a checking
// slider, between it and the king; against two checkers no such move helps.  Likewise a move
// can only check the other king with the piece that arrives or along the line through the
// square it leaves, so one look along the eight lines from that king (the pieces that would
// uncover a check) and a direct attack test from the arrival square replace the full
// gives-check test.  King moves test their arrival square; castling and en passant, which move
// two pieces, are made and tested as AddMove does.
// Positions where the other king already stands attacked (set-up oddities) take the plain
// path, since every move there "gives check"; so do kings side by side, and a side with two
// kings.  The same generator also counts the moves without listing them (perft's last ply):
// no scores then, and nothing to look at around the other king.
#include "rules/directions.h"
#include "rules/movegen_fast.h"

#include <bit>
#include <cstdint>
#include <cstring>

// The loops over a piece's steps are unrolled natively (see Slides); in the browser build the
// longer code is slower than the loop, so they stay loops there.
#if defined(__EMSCRIPTEN__)
#define ZAMU_UNROLL_STEPS
#else
#define ZAMU_UNROLL_STEPS _Pragma("GCC unroll 8")
#endif

namespace zamu {

namespace {

constexpr int KingSteps[8] = {1, -1, 9, -9, 10, -10, 11, -11};
constexpr int KnightJumps[8] = {8, 12, -8, -12, -19, 21, 19, -21};

// The place of each step in a generator's order, indexed by step + 21 (-1: not a step of it).
// The rook's and the bishop's orders are the queen's with the other kind of step left out.
struct StepRanks {
    int8_t Slide[43];
    int8_t WhiteJump[43];
    int8_t BlackJump[43];
};

constexpr StepRanks BuildStepRanks() {
    StepRanks ranks{};
    for (int i = 0; i < 43; ++i) ranks.Slide[i] = ranks.WhiteJump[i] = ranks.BlackJump[i] = -1;
    for (int i = 0; i < 8; ++i) {
        ranks.Slide[QueenSteps[i] + 21] = static_cast<int8_t>(i);
        ranks.WhiteJump[WhiteKnightJumps[i] + 21] = static_cast<int8_t>(i);
        ranks.BlackJump[BlackKnightJumps[i] + 21] = static_cast<int8_t>(i);
    }
    return ranks;
}

constexpr StepRanks Ranks = BuildStepRanks();

constexpr bool IsDiagonal(int step) { return step == 9 || step == -9 || step == 11 || step == -11; }

// Step[a][b]: the step that leads from playing square a to playing square b along a rank,
// file or diagonal without leaving the board, or 0 when b is on no line from a.
struct LineTable {
    int8_t Step[BoardCells + 1][BoardCells + 1];
};

constexpr LineTable BuildLineTable() {
    LineTable table{};
    for (int a = 0; a <= BoardCells; ++a) {
        if (!IsPlayingSquare(a)) continue;
        for (int step : KingSteps) {
            for (int b = a + step; IsPlayingSquare(b); b += step) table.Step[a][b] = static_cast<int8_t>(step);
        }
    }
    return table;
}

constexpr LineTable Lines = BuildLineTable();

// A set of cells 0..127 as two words.
struct CellSet {
    uint64_t Word[2] = {0, 0};
    void Add(int cell) { Word[cell >> 6] |= uint64_t{1} << (cell & 63); }
    bool Has(int cell) const { return (Word[cell >> 6] >> (cell & 63)) & 1; }
};

// What one look around both kings tells about the position, for one generation.
// The square and step lists are read only below their counts, so they are left unset: the
// browser build would otherwise clear them through a call at every generation.
struct Lookout {
    int OwnKing = 0;
    int EnemyKing = 0;
    int Pins = 0;
    int PinSquare[8];
    int PinStep[8];            // from the own king toward the pinned piece
    // The pieces that check the own king now, and the squares where a move other than the
    // king's must land to answer them: the checker and the squares between a checking slider
    // and the king.  Empty against two checkers.
    int Checkers = 0;
    CellSet Answers;
    int AnswerCount = 0;
    int AnswerSquare[7];
    int Uncovers = 0;
    int UncoverSquare[8];
    int UncoverStep[8];        // from the other king toward the piece that would uncover check
    // The cells from which a piece would attack the other king on the present board, one bit
    // per cell: the squares of its diagonals and of its ranks and files up to and including
    // the first piece, and its knight squares.
    CellSet DiagonalChecks, StraightChecks, KnightChecks;
};

inline int StepFor(const int (&squares)[8], const int (&steps)[8], int count, int sq) {
    for (int i = 0; i < count; ++i) {
        if (squares[i] == sq) return steps[i];
    }
    return 0;
}

// Colour-dependent tests, written for White (Sign +1) and mirrored for Black (Sign -1).
template <bool White>
struct Side {
    static constexpr int Sign = White ? 1 : -1;
    static bool Own(int cell) { return White ? (cell >= 1 && cell <= 6) : cell < 0; }
    static bool Enemy(int cell) { return White ? cell < 0 : (cell >= 1 && cell <= 9); }
    static bool MayEnter(int cell) { return White ? cell < 1 : (cell >= 0 && cell <= 9); }
    static bool Promotes(int to) { return White ? to > 90 : to < 30; }
};

inline int FirstOccupied(const int8_t* board, int from, int step) {
    int sq = from + step;
    while (board[sq] == Empty) sq += step;
    return sq;
}

// Whether a piece of `kind` (its colour taken off) moves along lines of the direction of
// `step`: a queen along all, a bishop along diagonals, a rook along ranks and files.
inline bool SlidesAlong(int kind, int step) {
    return kind == Queen || kind == (IsDiagonal(step) ? Bishop : Rook);
}

// Whether the enemy of `White` attacks `target` on the current board (the full test: the
// enemy king next door counts).
template <bool White>
bool AttackedByEnemy(const int8_t* board, int target) {
    constexpr int s = Side<White>::Sign;
ZAMU_UNROLL_STEPS
    for (int step : KingSteps) {
        const int cell = board[FirstOccupied(board, target, step)];
        if (cell != OffBoard && -cell * s > 0 && SlidesAlong(-cell * s, step)) return true;
        if (board[target + step] == -King * s) return true;
    }
    for (int jump : KnightJumps) {
        if (board[target + jump] == -Knight * s) return true;
    }
    // An enemy pawn attacks from the squares ahead of the target, seen from the mover's side.
    return board[target + 9 * s] == -Pawn * s || board[target + 11 * s] == -Pawn * s;
}

// A square that answers a check; one checking line has at most seven, and with more than one
// checker the list is emptied again.
inline void AddAnswer(Lookout& look, int sq) {
    look.Answers.Add(sq);
    if (look.AnswerCount < 7) look.AnswerSquare[look.AnswerCount++] = sq;
}

// What the look around the kings decided: the plain path, or the quick one with the own king
// out of check or in check.
enum class Outlook { Plain, Quiet, Evasion };

// Looks along the lines from both kings.  Plain when the other king is already attacked by the
// mover without any move, or when the two kings stand side by side.  A count (`Counting`)
// needs nothing of the other king: a move's legality does not depend on it.
template <bool White, bool Counting>
Outlook LookAround(const int8_t* board, Lookout& look) {
    constexpr int s = Side<White>::Sign;
    const int king = White ? Pos.WhiteKingSquare : Pos.BlackKingSquare;
    const int ek = White ? Pos.BlackKingSquare : Pos.WhiteKingSquare;
    look.OwnKing = king;
    look.EnemyKing = ek;

    // The own king: a slider on one of its lines checks it, or pins the first own piece.
ZAMU_UNROLL_STEPS
    for (int step : KingSteps) {
        const int first = FirstOccupied(board, king, step);
        const int cell = board[first];
        if (cell == OffBoard) continue;
        if (!Side<White>::Own(cell)) {
            if (SlidesAlong(-cell * s, step)) {
                ++look.Checkers;
                for (int sq = king + step; sq != first; sq += step) AddAnswer(look, sq);
                AddAnswer(look, first);
            }
            continue;
        }
        const int beyond = board[FirstOccupied(board, first, step)];
        if (beyond != OffBoard && -beyond * s > 0 && SlidesAlong(-beyond * s, step)) {
            look.PinSquare[look.Pins] = first;
            look.PinStep[look.Pins++] = step;
        }
    }
    for (int step : KingSteps) {
        if (board[king + step] == -King * s) return Outlook::Plain;
    }
    for (int jump : KnightJumps) {
        if (board[king + jump] == -Knight * s) {
            ++look.Checkers;
            AddAnswer(look, king + jump);
        }
    }
    for (int diagonal : {9 * s, 11 * s}) {
        if (board[king + diagonal] == -Pawn * s) {
            ++look.Checkers;
            AddAnswer(look, king + diagonal);
        }
    }
    if (look.Checkers > 1) {
        look.Answers = CellSet{};
        look.AnswerCount = 0;
    }
    // Whether the other king stands attacked matters only to the checks a move gives.
    if (Counting) return look.Checkers == 0 ? Outlook::Quiet : Outlook::Evasion;

    // The other king: its lines give the squares a slider would check from, and the own pieces
    // that stand between it and an own slider.
    for (int step : KingSteps) {
        CellSet& checks = IsDiagonal(step) ? look.DiagonalChecks : look.StraightChecks;
        int first = ek + step;
        for (; board[first] == Empty; first += step) checks.Add(first);
        const int cell = board[first];
        if (cell == OffBoard) continue;
        checks.Add(first);   // a capture there checks too
        if (!Side<White>::Own(cell)) continue;
        if (SlidesAlong(cell * s, step)) return Outlook::Plain;   // already attacked
        const int beyond = board[FirstOccupied(board, first, step)];
        if (Side<White>::Own(beyond) && SlidesAlong(beyond * s, step)) {
            look.UncoverSquare[look.Uncovers] = first;
            look.UncoverStep[look.Uncovers++] = step;
        }
    }
    for (int jump : KnightJumps) {
        if (board[ek + jump] == Knight * s) return Outlook::Plain;
        look.KnightChecks.Add(ek + jump);
    }
    if (board[ek - 9 * s] == Pawn * s || board[ek - 11 * s] == Pawn * s) return Outlook::Plain;
    return look.Checkers == 0 ? Outlook::Quiet : Outlook::Evasion;
}

// Whether a slider of `kind` arriving on `to` attacks the king on `ek`; the square it left,
// `from`, counts as empty.
inline bool SliderChecks(const int8_t* board, int kind, int from, int to, int ek) {
    const int step = Lines.Step[to][ek];
    if (step == 0 || !SlidesAlong(kind, step)) return false;
    for (int sq = to + step; sq != ek; sq += step) {
        if (board[sq] != Empty && sq != from) return false;
    }
    return true;
}

// The generation of one side, with its king out of check or in check (`Evading`): the piece
// on `From`, its pin and uncovering lines, the list.  With `Counting` it only counts the moves
// it would list (scores need not be found then), and the cap is left to the caller.
template <bool White, bool Evading, bool Counting = false>
struct QuickGen {
    using S = Side<White>;
    static constexpr int Sign = S::Sign;

    int8_t* Cells;
    GenState& State;
    // The ply's entries 1.. and their count, kept here and stored in the list at the end, so
    // that the count stays in a register instead of being reloaded after every store.
    Move* Out;
    int Count = 0;
    // Referred to, not held: the look's lists are indexed at run time, and an object with such
    // lists stays in memory as a whole, so the generator's own fields (the piece, its pin, the
    // count) would be stored and reloaded at every move.  The look is a local of the caller
    // that nothing else sees, so the board writes of the king steps still leave it alone.
    const Lookout& Look;
    int From = 0;
    int PinStep = 0;       // 0: the piece may go anywhere
    int UncoverStep = 0;   // 0: leaving From uncovers nothing (always so in a count)
    // A second king of the side (a set-up board may hold one): the plain path moves the
    // recorded king square to it, which this generator does not follow, so it gives up.
    bool Declined = false;

    QuickGen(int8_t* board, GenState& state, const Lookout& look)
        : Cells(board), State(state), Out(&Pos.MoveList[state.Ply].Moves[1]), Look(look) {}

    void Select(int from) {
        From = from;
        if (!Counting) State.GenSquare = static_cast<Square>(from);
        PinStep = Look.Pins == 0 ? 0 : StepFor(Look.PinSquare, Look.PinStep, Look.Pins, from);
        if (!Counting) {
            UncoverStep = Look.Uncovers == 0 ? 0 : StepFor(Look.UncoverSquare, Look.UncoverStep, Look.Uncovers, from);
        }
    }

    bool Uncovers(int to) const { return UncoverStep != 0 && Lines.Step[Look.EnemyKing][to] != UncoverStep; }

    void Store(int to, bool checks) {
        if (Counting) {
            ++Count;
            return;
        }
        const int captured = Cells[to];
        Keep(to, checks ? 1 : (captured < 0 ? -captured : captured));
    }

    void Keep(int to, int score) {
        Move entry;
        entry.From = static_cast<uint8_t>(From);
        entry.To = static_cast<uint8_t>(to);
        entry.Score = static_cast<uint8_t>(score);
        std::memcpy(Out + Count++, &entry, sizeof entry);
    }

    // What AddMove does, with the count kept here: make, check test, keep with its score, unmake.
    void MakeAndTest(int to) {
        if constexpr (Counting) {
            Count += LegalOnCells(to);
            return;
        }
        MakeMove(State, static_cast<Square>(From), static_cast<Square>(to));
        if (!InCheck(State) && (Counting || Count < MaxMoves)) {
            const int captured = State.CapturedPiece;
            if (Counting) {
                ++Count;
                UnmakeMove(State, static_cast<Square>(From), static_cast<Square>(to));
                return;
            }
            Keep(to, State.GivesCheck ? 1 : (captured < 0 ? -captured : captured));
        }
        UnmakeMove(State, static_cast<Square>(From), static_cast<Square>(to));
    }

    // En passant or castling, for a count: the move made on the cells alone (the pawn taken
    // beside From, or the rook brought over), the own king's square tested with the full
    // attack test, the cells put back.  What it gives check to does not matter here.
    bool LegalOnCells(int to) {
        int8_t* c = Cells;
        const int8_t piece = c[From], captured = c[to];
        int side = 0, sideCell = 0, rookTo = 0;   // the pawn taken, or the castling rook's corner
        const bool castling = piece == King * Sign;
        if (castling) {
            side = to > From ? From + 3 : From - 4;
            rookTo = to > From ? From + 1 : From - 1;
        } else {
            side = to - 10 * Sign;
        }
        sideCell = c[side];
        const int8_t rookToCell = castling ? c[rookTo] : 0;
        c[From] = Empty;
        c[to] = piece;
        c[side] = Empty;
        if (castling) c[rookTo] = static_cast<int8_t>(sideCell);
        const bool legal = !AttackedByEnemy<White>(c, castling ? to : Look.OwnKing);
        if (castling) c[rookTo] = rookToCell;
        c[side] = static_cast<int8_t>(sideCell);
        c[to] = captured;
        c[From] = piece;
        return legal;
    }

    void Finish() const {
        Pos.MoveList[State.Ply].Count = static_cast<int16_t>(Count);
    }

    // Whether a move other than the king's to `to` leaves the own king out of check.
    bool Safe(int to) const {
        if (Evading && !Look.Answers.Has(to)) return false;
        return PinStep == 0 || Lines.Step[Look.OwnKing][to] == PinStep;
    }

    // A move of a knight, bishop, rook or queen.  A slider cannot check along the line through
    // its own square by moving along it: it would have checked already, which LookAround
    // leaves to the plain path.  So the marks of the present board tell its checks.
    void Emit(int to, int kind) {
        if (Counting) {
            Count += Safe(to);
            return;
        }
        if (!Safe(to) || Count >= MaxMoves) return;
        bool checks = Uncovers(to);
        if (!checks) {
            switch (kind) {
                case Knight: checks = Look.KnightChecks.Has(to); break;
                case Bishop: checks = Look.DiagonalChecks.Has(to); break;
                case Rook: checks = Look.StraightChecks.Has(to); break;
                default: checks = Look.DiagonalChecks.Has(to) || Look.StraightChecks.Has(to); break;
            }
        }
        Store(to, checks);
    }

    // The loops over the steps of a piece are unrolled (here, for the knight, along the own
    // king's lines and in the attack test): each step becomes a constant of its own walk
    // instead of a load, and the compiler does not do it by itself.  About a seventh of a
    // count's instructions.
    template <int N>
    void Slides(int kind, const int (&steps)[N]) {
ZAMU_UNROLL_STEPS
        for (int step : steps) {
            int t = From;
            while (Cells[t + step] == Empty) {
                t += step;
                Emit(t, kind);
            }
            if (S::Enemy(Cells[t + step])) Emit(t + step, kind);
        }
    }

    void KnightMoves() {
        if (PinStep != 0) return;   // a pinned knight can never stay on its line
        const int (&jumps)[8] = White ? WhiteKnightJumps : BlackKnightJumps;
ZAMU_UNROLL_STEPS
        for (int jump : jumps) {
            if (S::MayEnter(Cells[From + jump])) Emit(From + jump, Knight);
        }
    }

    // A pawn checks from its own two squares.  A new queen may check along the line through
    // the square the pawn just left, which the marks of the present board do not show.
    void PawnTo(int to) {
        if (Counting) {
            Count += Safe(to);
            return;
        }
        if (!Safe(to) || Count >= MaxMoves) return;
        const int ek = Look.EnemyKing;
        bool checks = Uncovers(to);
        if (S::Promotes(to)) {
            checks = checks || SliderChecks(Cells, Queen, From, to, ek);
        } else {
            checks = checks || ek == to + 9 * Sign || ek == to + 11 * Sign;
        }
        Store(to, checks);
    }

    void PawnMoves() {
        const int s = From;
        const int target = Pos.EnPassantTarget[State.Ply];
        // En passant moves two pieces of different colours: the plain filter decides.
        if (s + 11 * Sign == target) {
            State.EnPassantTry = true;
            MakeAndTest(s + 11 * Sign);
        } else if (s + 9 * Sign == target) {
            State.EnPassantTry = true;
            MakeAndTest(s + 9 * Sign);
        }
        State.EnPassantTry = false;
        PawnSteps();
    }

    // A pawn's pushes and ordinary captures.
    void PawnSteps() {
        const int s = From;
        const int ahead = s + 10 * Sign;
        if ((White ? s < 40 : s > 80) && Cells[ahead] == Empty && Cells[ahead + 10 * Sign] == Empty) {
            PawnTo(ahead + 10 * Sign);
        }
        if (Cells[ahead] == Empty) PawnTo(ahead);
        // Captures toward the a-file first: White +9 then +11, Black -11 then -9.
        const int first = White ? s + 9 : s - 11;
        const int second = White ? s + 11 : s - 9;
        if (S::Enemy(Cells[first])) PawnTo(first);
        if (S::Enemy(Cells[second])) PawnTo(second);
    }

    // One king step; it only needs its arrival square free of attack, with the king lifted
    // off its square so that it cannot hide behind itself.
    void KingStep(int to) {
        if (!S::MayEnter(Cells[to]) || (!Counting && Count >= MaxMoves)) return;
        Cells[From] = Empty;
        const bool attacked = AttackedByEnemy<White>(Cells, to);
        Cells[From] = static_cast<int8_t>(King * Sign);
        if (!attacked) Store(to, !Counting && Uncovers(to));
    }

    // The steps toward the rooks record whether the king may pass over those squares.
    void KingMoves() {
        const int s = From;
        const int towardH = White ? 1 : -1;   // the first step tried; Black starts toward a8
        State.SavedCount = static_cast<int16_t>(Count);
        KingStep(s + towardH);
        (White ? State.KingSideStepOK : State.QueenSideStepOK) = Count > State.SavedCount;
        KingStep(s + 9 * towardH);
        KingStep(s + 10 * towardH);
        KingStep(s + 11 * towardH);
        State.SavedCount = static_cast<int16_t>(Count);
        KingStep(s - towardH);
        (White ? State.QueenSideStepOK : State.KingSideStepOK) = Count > State.SavedCount;
        KingStep(s - 9 * towardH);
        KingStep(s - 10 * towardH);
        KingStep(s - 11 * towardH);
        if (!Evading) Castle();
    }

    // A king in check never castles.  The castling move itself is made and tested, which moves
    // the rook too and rejects an attacked arrival square.
    void Castle() {
        const int home = White ? 26 : 96;
        const int corner = White ? 0 : 70;   // offset of the back rank
        if (From != home) return;
        if (White ? Pos.WhiteKingMoved : Pos.BlackKingMoved) return;
        const int rook = Rook * Sign;
        const bool queenSideMoved = White ? Pos.WhiteRookA1Moved : Pos.BlackRookA8Moved;
        const bool kingSideMoved = White ? Pos.WhiteRookH1Moved : Pos.BlackRookH8Moved;
        if (!queenSideMoved && State.QueenSideStepOK && Cells[22 + corner] == rook && Cells[23 + corner] == Empty &&
            Cells[24 + corner] == Empty && Cells[25 + corner] == Empty) {
            MakeAndTest(home - 2);
        }
        if (!kingSideMoved && State.KingSideStepOK && Cells[29 + corner] == rook && Cells[28 + corner] == Empty &&
            Cells[27 + corner] == Empty) {
            MakeAndTest(home + 2);
        }
    }

    // Where a knight, bishop, rook or queen on From may go to answer a check, by its place in
    // the piece's own order (direction, then distance), or -1.  A target is an empty square
    // between the checker and the king, or the checker, so any piece may enter it.
    int AnswerRank(int kind, int to) const {
        const int offset = to - From;
        if (kind == Knight) {
            if (offset < -21 || offset > 21) return -1;
            return (White ? Ranks.WhiteJump : Ranks.BlackJump)[offset + 21];
        }
        const int step = Lines.Step[From][to];
        if (step == 0 || !SlidesAlong(kind, step)) return -1;
        int sq = From + step;
        for (; sq != to && Cells[sq] == Empty; sq += step) {}
        return sq == to ? Ranks.Slide[step + 21] * 8 + offset / step : -1;
    }

    // In check, a piece other than the king or a pawn helps only by landing on one of the few
    // answering squares, so its moves are looked for from those squares instead of along all
    // its lines; a slider reaches at most one of them per direction.  Listed in the order the
    // piece would have proposed them.
    void AnswerMoves(int kind) {
        if (Look.AnswerCount == 0 || (kind == Knight && PinStep != 0)) return;
        int rank[7], target[7], found = 0;
        for (int i = 0; i < Look.AnswerCount; ++i) {
            const int to = Look.AnswerSquare[i];
            const int r = AnswerRank(kind, to);
            if (r < 0) continue;
            if (Counting) {
                Emit(to, kind);
                continue;
            }
            int k = found++;
            for (; k > 0 && rank[k - 1] > r; --k) {
                rank[k] = rank[k - 1];
                target[k] = target[k - 1];
            }
            rank[k] = r;
            target[k] = to;
        }
        for (int k = 0; k < found; ++k) Emit(target[k], kind);
    }

    void Piece(int from, int kind) {
        Select(from);
        if (Evading && kind >= Queen && kind <= Knight) {
            AnswerMoves(kind);
            return;
        }
        switch (kind) {
            case King:
                if (from != Look.OwnKing) {
                    Declined = true;
                    return;
                }
                KingMoves();
                break;
            case Queen: Slides(Queen, QueenSteps); break;
            case Rook: Slides(Rook, RookSteps); break;
            case Bishop: Slides(Bishop, BishopSteps); break;
            case Knight: KnightMoves(); break;
            default: PawnMoves(); break;
        }
    }

    // A count with the own king out of check, a rank of eight cells in a word at a time, in no
    // particular order: the pieces one by one, and the pawns of the rank all at once, pushes
    // onto empty cells and captures onto enemy ones.  Pinned pawns are counted one by one, and
    // so is en passant, which the plain filter decides as in the list.
    void CountAll() {
        uint64_t pinned[8] = {};
        for (int i = 0; i < Look.Pins; ++i) {
            const int sq = Look.PinSquare[i];
            if (Cells[sq] != Pawn * Sign) continue;
            pinned[(sq - 22) / 10] |= uint64_t{0x80} << (8 * ((sq - 22) % 10));
            Select(sq);
            PawnSteps();
        }
        constexpr int s = Sign;
        for (int row = 0; row < 8; ++row) {
            const int base = 22 + 10 * row;
            const uint64_t allPawns = CellsEqual(base, Pawn * Sign);
            for (uint64_t own = OwnMask(base, allPawns); own != 0; own &= own - 1) {
                const int sq = base + std::countr_zero(own) / 8;
                Piece(sq, Cells[sq] * Sign);
            }
            // A pawn on the far rank (a set-up board may hold one) has nowhere to go.
            if (row == (White ? 7 : 0)) continue;
            const uint64_t pawns = allPawns & ~pinned[row];
            if (pawns == 0) continue;
            const uint64_t pushes = pawns & CellsEqual(base + 10 * s, Empty);
            Count += MarkedCells(pushes);
            if (White ? base < 40 : base > 80) Count += MarkedCells(pushes & CellsEqual(base + 20 * s, Empty));
            Count += MarkedCells(pawns & EnemyCells(base + 9 * s));
            Count += MarkedCells(pawns & EnemyCells(base + 11 * s));
        }
        CountEnPassant();
    }

    // The own pawns beside the en-passant target, pinned or not, each made and tested.
    void CountEnPassant() {
        const int target = Pos.EnPassantTarget[State.Ply];
        for (int from : {target - 11 * Sign, target - 9 * Sign}) {
            if (from < 22 || from > 99 || Cells[from] != Pawn * Sign) continue;
            Select(from);
            State.EnPassantTry = true;
            MakeAndTest(target);
            State.EnPassantTry = false;
        }
    }

    // The number of bytes whose top bit is set, when no other bit is: one multiplication adds
    // them all up in the top byte (a population count is a library call on a plain x86-64).
    static int MarkedCells(uint64_t marks) {
        return static_cast<int>(((marks >> 7) * 0x0101010101010101u) >> 56);
    }

    uint64_t CellWord(int base) const {
        uint64_t word;
        std::memcpy(&word, Cells + base, sizeof word);
        return word;
    }

    // The top bit of byte k is set when cell base + k holds `code`.
    uint64_t CellsEqual(int base, int code) const {
        constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
        const uint64_t x = CellWord(base) ^ (0x0101010101010101u * static_cast<uint8_t>(code));
        return ~(((x & low7) + low7) | x | low7);
    }

    // The top bit of byte k is set when cell base + k holds a piece of the other side.
    uint64_t EnemyCells(int base) const {
        constexpr uint64_t high = 0x8080808080808080u;
        const uint64_t word = CellWord(base);
        if (White) return word & high;                             // negative cells
        const uint64_t low = word & ~high;
        const uint64_t aboveZero = (low + 0x7F7F7F7F7F7F7F7Fu) & high;
        const uint64_t belowTen = ~(low + 0x7676767676767676u) & high;
        return aboveZero & belowTen & ~word;                       // 1..9 and not negative
    }

    // White's pieces from h8 toward a1, Black's from a1 toward h8, eight cells at a time:
    // a word of cells tells at once which of them hold a piece of the side.
    void Scan() {
        if constexpr (std::endian::native == std::endian::little) {
            if (White) {
                for (int base = 94; base >= 22; base -= 8) {
                    for (uint64_t own = OwnMask(base); own != 0;) {
                        const int bit = 63 - std::countl_zero(own);
                        own ^= uint64_t{1} << bit;
                        const int sq = base + bit / 8;
                        Piece(sq, Cells[sq] * Sign);
                    }
                }
            } else {
                for (int base = 22; base <= 94; base += 8) {
                    for (uint64_t own = OwnMask(base); own != 0; own &= own - 1) {
                        const int sq = base + std::countr_zero(own) / 8;
                        Piece(sq, Cells[sq] * Sign);
                    }
                }
            }
        } else {
            for (int i = 0; i < 78; ++i) {
                const int sq = White ? 99 - i : 22 + i;
                if (S::Own(Cells[sq])) Piece(sq, Cells[sq] * Sign);
            }
        }
    }

    // The top bit of byte k is set when cell base + k holds a piece of the side (cells 100 and
    // 101, read with the last word, hold OffBoard).
    // Cells marked in `leaveOut` (the pawns, in a count that takes them apart) are left out.
    uint64_t OwnMask(int base, uint64_t leaveOut = 0) const {
        constexpr uint64_t high = 0x8080808080808080u;
        const uint64_t word = CellWord(base);
        if (!White) return word & high & ~leaveOut;              // negative cells
        const uint64_t low = word & ~high;                       // each byte 0..127, no carries below
        const uint64_t belowSeven = ~(low + 0x7979797979797979u) & high;
        const uint64_t aboveZero = (low + 0x7F7F7F7F7F7F7F7Fu) & high;
        return belowSeven & aboveZero & ~word & ~leaveOut;       // 1..6 and not negative
    }
};

// A king in check is rarer, so its generation gets a copy of the look instead of a share in
// the generator of the common case.  Not in the browser, where the copy is a call to the C
// library's memcpy that costs more than it saves.
template <bool White, bool Counting>
[[gnu::noinline]] int Evade(int8_t* board, GenState& state, const Lookout& shared) {
#if defined(__EMSCRIPTEN__)
    const Lookout& look = shared;
#else
    const Lookout look = shared;
#endif
    QuickGen<White, true, Counting> gen(board, state, look);
    gen.Scan();
    if (gen.Declined) return -1;
    if (!Counting) gen.Finish();
    return gen.Count;
}

// The number of moves listed (or counted), or -1 when the position takes the plain path.
// The board of this thread's tables, held in a register: the compiler would otherwise work
// its thread-local address out anew at every look at a cell.
inline int8_t* ThreadBoard() {
    int8_t* board = Pos.GameBoard.data();
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
    asm("" : "+r"(board));
#endif
    return board;
}

template <bool White, bool Counting>
int Generate(GenState& state) {
    Lookout look;
    QuickGen<White, false, Counting> gen(ThreadBoard(), state, look);
    const Outlook outlook = LookAround<White, Counting>(gen.Cells, look);
    if (outlook == Outlook::Plain) return -1;
    if (outlook == Outlook::Evasion) return Evade<White, Counting>(gen.Cells, state, look);
    if constexpr (Counting) {
        gen.CountAll();
    } else {
        gen.Scan();
    }
    if (gen.Declined) return -1;
    if (!Counting) gen.Finish();
    return gen.Count;
}

}  // namespace

bool GenerateQuickly(GenState& state) {
    return (state.White ? Generate<true, false>(state) : Generate<false, false>(state)) >= 0;
}

int CountQuickly(GenState& state) {
    const int count = state.White ? Generate<true, true>(state) : Generate<false, true>(state);
    return count > MaxMoves ? MaxMoves : count;
}

}  // namespace zamu
