// The twelve piece drawings.  Each piece is data: a start point, the relative steps of a closed
// outline, one or two flood-fill seeds and, for the king and the bishop, details drawn over the
// fill.  One routine draws them all; the black variants differ from the white ones only where
// the tables below say so.
#include "display/glyphs.h"

#include <cstdlib>
#include <span>

#include "display/board.h"
#include "platform/surface.h"

namespace zamu {

namespace {

struct Offset {
    int dx;
    int dy;
};

struct Segment {
    Offset from;
    Offset to;
};

struct GlyphShape {
    Offset start;
    std::span<const Offset> steps;
    std::span<const Offset> seeds;
    std::span<const Offset> circleCentres;   // radius 3, drawn as outlines after the fill
    std::span<const Segment> lines;          // drawn after the fill
};

struct SideColours {
    int outline;   // also the boundary of the fill and the colour of the details
    int fill;
};

constexpr SideColours WhiteColours{0, 15};
constexpr SideColours BlackColours{15, 0};
constexpr int DetailCircleRadius = 3;

// King: a 30 by 28 body whose top edge is a crown of two side points and a centre cross.
constexpr Offset KingSteps[] = {
    {0, 28}, {30, 0}, {0, -28}, {-7, 9}, {-6, -8}, {0, -2}, {3, 0}, {0, -4}, {-3, 0},
    {0, -3}, {-4, 0}, {0, 3},   {-3, 0}, {0, 4},  {3, 0},  {0, 2}, {-6, 8}, {-7, -9},
};
constexpr Offset WhiteKingSeeds[] = {{28, 37}};
constexpr Offset BlackKingSeeds[] = {{28, 38}};
constexpr Offset WhiteKingCircles[] = {{15, 38}, {21, 38}, {27, 38}, {33, 38}, {39, 38}};
constexpr Offset BlackKingCircles[] = {{15, 39}, {21, 39}, {27, 39}, {33, 39}, {39, 39}};

// Queen: a crown with four points.
constexpr Offset QueenSteps[] = {
    {6, 31}, {18, 0}, {6, -31}, {-8, 15}, {-2, -15}, {-5, 15}, {-5, -15}, {-2, 15}, {-8, -15},
};
constexpr Offset WhiteQueenSeeds[] = {{28, 32}};
constexpr Offset BlackQueenSeeds[] = {{29, 32}};

// Rook: three battlements, a tapering neck and a 30-pixel base; it ends one pixel left of
// its start, which closes it.
constexpr Offset RookSteps[] = {
    {5, 0},  {0, 5},  {5, 0},  {0, -5}, {5, 0},   {0, 5},   {5, 0},  {0, -5},
    {5, 0},  {0, 8},  {-5, 5}, {0, 7},  {2, 5},   {5, 0},   {0, 8},  {-30, 0},
    {0, -8}, {5, 0},  {2, -5}, {0, -7}, {-5, -5}, {0, -8},
};
constexpr Offset RookSeeds[] = {{30, 28}};

// Bishop: the mitre on a base, with its slit drawn after the fill.
constexpr Offset BishopSteps[] = {
    {29, 0}, {-1, -6}, {-2, -2}, {-5, -2}, {-1, -3}, {5, -3}, {0, -5}, {-8, -8}, {-2, -5},
    {-1, 0}, {-2, 5},  {-8, 8},  {0, 5},   {5, 3},   {-1, 3}, {-5, 2}, {-2, 2},  {-1, 6},
};
constexpr Offset BishopSeeds[] = {{29, 37}};
constexpr Segment BishopSlit[] = {{{26, 25}, {33, 18}}};

// Knight: a horse's head facing left; it ends one pixel left of its start.
constexpr Offset KnightSteps[] = {
    {23, 0},  {0, -7},  {-2, 0}, {-2, -3}, {2, -6}, {-1, -8}, {-6, -7}, {-5, -1},
    {-2, -4}, {-1, 3},  {-5, -2}, {1, 5},  {-2, 2}, {-3, 10}, {4, 2},   {2, -3},
    {4, -3},  {0, 1},   {-3, 7}, {-1, 4},  {-4, 3}, {0, 7},
};
constexpr Offset WhiteKnightSeeds[] = {{32, 37}};
constexpr Offset BlackKnightSeeds[] = {{18, 41}, {18, 23}};

// Pawn: a head on a collar on a base.
constexpr Offset PawnSteps[] = {
    {24, 0}, {0, -6}, {-3, -3}, {-5, 0}, {0, -4}, {2, -1}, {-3, -2}, {4, -3},
    {0, -3}, {-1, -3}, {-3, -2}, {-6, 0}, {-3, 2}, {-1, 3}, {0, 3},  {4, 3},
    {-3, 2}, {2, 1},  {0, 4},   {-5, 0}, {-3, 3}, {0, 6},
};
constexpr Offset PawnSeeds[] = {{31, 37}};

// Indexed by the piece kind 1..6 (King .. Pawn); entry 0 is unused.
constexpr GlyphShape WhiteShapes[] = {
    {},
    {{12, 17}, KingSteps, WhiteKingSeeds, WhiteKingCircles, {}},
    {{12, 12}, QueenSteps, WhiteQueenSeeds, {}, {}},
    {{14, 12}, RookSteps, RookSeeds, {}, {}},
    {{13, 43}, BishopSteps, BishopSeeds, {}, BishopSlit},
    {{16, 43}, KnightSteps, WhiteKnightSeeds, {}, {}},
    {{15, 43}, PawnSteps, PawnSeeds, {}, {}},
};
constexpr GlyphShape BlackShapes[] = {
    {},
    {{12, 18}, KingSteps, BlackKingSeeds, BlackKingCircles, {}},
    {{13, 12}, QueenSteps, BlackQueenSeeds, {}, {}},
    {{14, 12}, RookSteps, RookSeeds, {}, {}},
    {{13, 43}, BishopSteps, BishopSeeds, {}, BishopSlit},
    {{16, 43}, KnightSteps, BlackKnightSeeds, {}, {}},
    {{15, 43}, PawnSteps, PawnSeeds, {}, {}},
};

void DrawShape(const GlyphShape& shape, SideColours colours, int file, int rank) {
    const int x0 = CellLeft(file);
    const int y0 = CellTop(rank);

    SetColor(colours.outline);
    MoveTo(x0 + shape.start.dx, y0 + shape.start.dy);
    for (const Offset& step : shape.steps) LineRel(step.dx, step.dy);

    SetFillStyle(colours.fill);
    for (const Offset& seed : shape.seeds) FloodFill(x0 + seed.dx, y0 + seed.dy, colours.outline);

    // The details go on top of the fill, in the outline colour, which is still set.
    for (const Offset& centre : shape.circleCentres)
        Circle(x0 + centre.dx, y0 + centre.dy, DetailCircleRadius);
    for (const Segment& line : shape.lines)
        Line(x0 + line.from.dx, y0 + line.from.dy, x0 + line.to.dx, y0 + line.to.dy);
}

void DrawKind(bool white, PieceCode kind, int file, int rank) {
    if (white)
        DrawShape(WhiteShapes[kind], WhiteColours, file, rank);
    else
        DrawShape(BlackShapes[kind], BlackColours, file, rank);
}

}  // namespace

void DrawWhiteKing(int file, int rank) { DrawKind(true, King, file, rank); }
void DrawWhiteQueen(int file, int rank) { DrawKind(true, Queen, file, rank); }
void DrawWhiteRook(int file, int rank) { DrawKind(true, Rook, file, rank); }
void DrawWhiteBishop(int file, int rank) { DrawKind(true, Bishop, file, rank); }
void DrawWhiteKnight(int file, int rank) { DrawKind(true, Knight, file, rank); }
void DrawWhitePawn(int file, int rank) { DrawKind(true, Pawn, file, rank); }
void DrawBlackKing(int file, int rank) { DrawKind(false, King, file, rank); }
void DrawBlackQueen(int file, int rank) { DrawKind(false, Queen, file, rank); }
void DrawBlackRook(int file, int rank) { DrawKind(false, Rook, file, rank); }
void DrawBlackBishop(int file, int rank) { DrawKind(false, Bishop, file, rank); }
void DrawBlackKnight(int file, int rank) { DrawKind(false, Knight, file, rank); }
void DrawBlackPawn(int file, int rank) { DrawKind(false, Pawn, file, rank); }

void DrawGlyph(int pieceCode, int file, int rank) {
    const int kind = std::abs(pieceCode);
    if (kind < King || kind > Pawn) return;
    DrawKind(pieceCode > 0, static_cast<PieceCode>(kind), file, rank);
}

}  // namespace zamu
