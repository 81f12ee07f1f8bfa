/*
 * Checks the twelve piece glyphs pixel by pixel on a fake screen. A few tests probe fixed pixels
 * of single pieces; the rest run over one table that gives, for a piece and colour, its drawing
 * function, outline and fill points. Most of the table tests draw a glyph alone on an empty board
 * and compare the screen before and after, so they see stray paint anywhere, not just in the cell.
 * The sign of the piece code decides the colours: positive means outline 0 and fill 15, negative
 * the reverse. A fake backend has to be installed before anything is drawn.
 */
#include "display/glyphs.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>

#include "display/board.h"
#include "tests/display/screen_probe.h"

namespace zamu::testing {
namespace {

class Glyphs : public ::testing::Test {
protected:
    void SetUp() override { InstallFakeBackend(); }
};

TEST_F(Glyphs, WhiteKingOnE1) {
    Pos.GameBoard[26] = King;
    DrawPieceOnSquare(26);
    EXPECT_EQ(Pixel(223, 388), DarkSquare);    // the cell's corner keeps the square colour
    // The e1 cell starts at (223, 388), so this is cell offset (12, 17), and the seed below is
    // offset (28, 37); the glyph table uses the same offsets.
    EXPECT_EQ(Pixel(235, 405), 0);             // outline start
    EXPECT_EQ(Pixel(251, 425), 15);            // fill seed
    // The five crown-base circles, centred on y 426, are drawn over the fill in black.
    for (int cx : {238, 244, 250, 256, 262}) {
        // Radius 3: the top is at 426 - 3 = 423 and the bottom at 426 + 3 = 429.
        EXPECT_EQ(Pixel(cx, 423), 0) << cx;
        EXPECT_EQ(Pixel(cx, 429), 0) << cx;
        EXPECT_EQ(Pixel(cx, 426), 15) << cx;   // drawn as outlines, not filled
    }
    // Drawing leaves its outline and fill colours set on the surface; the black king leaves the
    // two swapped.
    EXPECT_EQ(Surface.Color, 0);
    EXPECT_EQ(Surface.FillColor, 15);
}

TEST_F(Glyphs, BlackKingOnE8IsOnePixelLower) {
    Pos.GameBoard[96] = -King;
    DrawPieceOnSquare(96);
    EXPECT_EQ(Pixel(223, 3), LightSquare);
    EXPECT_EQ(Pixel(235, 21), 15);
    // This is where the outline would start without the shift: e8 begins at y 3, and 3 + 17 = 20.
    // The black king starts at 3 + 18 = 21, and its circles move down by one with it.
    EXPECT_EQ(Pixel(235, 20), LightSquare);
    EXPECT_EQ(Pixel(251, 41), 0);
    for (int cx : {238, 244, 250, 256, 262}) {
        EXPECT_EQ(Pixel(cx, 39), 15) << cx;
        EXPECT_EQ(Pixel(cx, 45), 15) << cx;
        EXPECT_EQ(Pixel(cx, 42), 0) << cx;
    }
    EXPECT_EQ(Surface.Color, 15);
    EXPECT_EQ(Surface.FillColor, 0);
}

TEST_F(Glyphs, BishopSlitIsDrawnOverTheFill) {
    Pos.GameBoard[27] = Bishop;   // f1
    DrawPieceOnSquare(27);
    // The slit is a diagonal of eight pixels, from cell offset (26, 25) up to (33, 18), in the
    // outline colour.
    for (int step = 0; step <= 7; ++step) EXPECT_EQ(CellPixel(27, 26 + step, 25 - step), 0) << step;
    Pos.GameBoard[27] = -Bishop;
    DrawPieceOnSquare(27);
    for (int step = 0; step <= 7; ++step) EXPECT_EQ(CellPixel(27, 26 + step, 25 - step), 15) << step;
}

TEST_F(Glyphs, BlackQueenIsOnePixelRight) {
    Pos.GameBoard[25] = Queen;
    DrawPieceOnSquare(25);
    EXPECT_EQ(CellPixel(25, 12, 12), 0);
    Pos.GameBoard[25] = -Queen;
    DrawPieceOnSquare(25);
    EXPECT_EQ(CellPixel(25, 12, 12), CellColour(25));
    EXPECT_EQ(CellPixel(25, 13, 12), 15);
}

// Serves both as a position measured from the cell's top-left corner and as a step from one
// outline corner to the next.
struct Point {
    int dx;
    int dy;
};

struct GlyphCase {
    const char* name;
    PieceCode code;
    void (*draw)(int, int);
    Point start;                 // the outline's first pixel
    std::vector<Point> seeds;    // where the fill starts
    // Not owned: the white and the black glyph of a piece point to the same list and differ only
    // in where they start.
    const std::vector<Point>* steps;
};

// Each step leads from one corner to the next. From the white king's start (12, 17) the first
// three reach (12, 45), (42, 45) and (42, 17); the whole list adds up to zero, so the outline ends
// where it began.
const std::vector<Point> KingSteps{{0, 28}, {30, 0}, {0, -28}, {-7, 9}, {-6, -8}, {0, -2},
                                   {3, 0},  {0, -4}, {-3, 0},  {0, -3}, {-4, 0},  {0, 3},
                                   {-3, 0}, {0, 4},  {3, 0},   {0, 2},  {-6, 8},  {-7, -9}};
const std::vector<Point> QueenSteps{{6, 31},  {18, 0},  {6, -31}, {-8, 15}, {-2, -15},
                                    {-5, 15}, {-5, -15}, {-2, 15}, {-8, -15}};
// These add up to (-1, 0), not zero: from (14, 12) the last corner is (13, 12), the pixel beside
// the start. The knight's list ends one pixel to the left of its start in the same way.
const std::vector<Point> RookSteps{{5, 0},  {0, 5},  {5, 0},   {0, -5},  {5, 0},  {0, 5},  {5, 0},  {0, -5},
                                   {5, 0},  {0, 8},  {-5, 5},  {0, 7},   {2, 5},  {5, 0},  {0, 8},  {-30, 0},
                                   {0, -8}, {5, 0},  {2, -5},  {0, -7},  {-5, -5}, {0, -8}};
const std::vector<Point> BishopSteps{{29, 0}, {-1, -6}, {-2, -2}, {-5, -2}, {-1, -3}, {5, -3},
                                     {0, -5}, {-8, -8}, {-2, -5}, {-1, 0},  {-2, 5},  {-8, 8},
                                     {0, 5},  {5, 3},   {-1, 3},  {-5, 2},  {-2, 2},  {-1, 6}};
const std::vector<Point> KnightSteps{{23, 0}, {0, -7}, {-2, 0}, {-2, -3}, {2, -6}, {-1, -8}, {-6, -7}, {-5, -1},
                                     {-2, -4}, {-1, 3}, {-5, -2}, {1, 5}, {-2, 2}, {-3, 10}, {4, 2},  {2, -3},
                                     {4, -3},  {0, 1},  {-3, 7},  {-1, 4}, {-4, 3}, {0, 7}};
const std::vector<Point> PawnSteps{{24, 0}, {0, -6}, {-3, -3}, {-5, 0}, {0, -4}, {2, -1}, {-3, -2}, {4, -3},
                                   {0, -3}, {-1, -3}, {-3, -2}, {-6, 0}, {-3, 2}, {-1, 3}, {0, 3},  {4, 3},
                                   {-3, 2}, {2, 1},  {0, 4},   {-5, 0}, {-3, 3}, {0, 6}};

// GoogleTest finds this overload by argument-dependent lookup and prints the glyph's name in
// messages; without it the parameter would appear as raw bytes.
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

const std::vector<GlyphCase>& AllGlyphs() {
    static const std::vector<GlyphCase> cases{
        {"WhiteKing", King, DrawWhiteKing, {12, 17}, {{28, 37}}, &KingSteps},
        {"WhiteQueen", Queen, DrawWhiteQueen, {12, 12}, {{28, 32}}, &QueenSteps},
        {"WhiteRook", Rook, DrawWhiteRook, {14, 12}, {{30, 28}}, &RookSteps},
        {"WhiteBishop", Bishop, DrawWhiteBishop, {13, 43}, {{29, 37}}, &BishopSteps},
        {"WhiteKnight", Knight, DrawWhiteKnight, {16, 43}, {{32, 37}}, &KnightSteps},
        {"WhitePawn", Pawn, DrawWhitePawn, {15, 43}, {{31, 37}}, &PawnSteps},
        {"BlackKing", -King, DrawBlackKing, {12, 18}, {{28, 38}}, &KingSteps},
        {"BlackQueen", -Queen, DrawBlackQueen, {13, 12}, {{29, 32}}, &QueenSteps},
        {"BlackRook", -Rook, DrawBlackRook, {14, 12}, {{30, 28}}, &RookSteps},
        {"BlackBishop", -Bishop, DrawBlackBishop, {13, 43}, {{29, 37}}, &BishopSteps},
        {"BlackKnight", -Knight, DrawBlackKnight, {16, 43}, {{18, 41}, {18, 23}}, &KnightSteps},
        {"BlackPawn", -Pawn, DrawBlackPawn, {15, 43}, {{31, 37}}, &PawnSteps},
    };
    return cases;
}

// The defaulted comparison gives std::set its order and lets two whole pictures be compared with
// ==, colours included.
struct ChangedPixel {
    int dx, dy, colour;
    auto operator<=>(const ChangedPixel&) const = default;
};

// Draws the glyph on a square of an empty board that stands on a screen of colour 1, so that
// a fill escaping its outline would spread over the board and beyond, and returns every pixel
// that changed, relative to the cell's corner.  A pixel outside the cell is reported with its
// screen coordinates and colour -1.
std::set<ChangedPixel> DrawAlone(const GlyphCase& glyph, Square sq) {
    InstallFakeBackend();
    ClearPlayingSquares(Pos.GameBoard);
    FillScreen(1);
    DrawWholeBoard();
    // Taken after the empty board is drawn, so that only the glyph's own pixels count as changes.
    const Picture before = TakePicture();
    glyph.draw(FileOf(sq), RankOf(sq));
    std::set<ChangedPixel> changed;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            // A pixel painted in the colour it already had is not reported.
            if (Pixel(x, y) == PixelOf(before, x, y)) continue;
            // For d4, whose cell starts at (168, 223), screen pixel (180, 240) becomes offset (12,
            // 17).
            const int dx = x - CellX(sq), dy = y - CellY(sq);
            const bool inCell = dx >= 0 && dx < 55 && dy >= 0 && dy < 55;
            changed.insert(inCell ? ChangedPixel{dx, dy, Pixel(x, y)} : ChangedPixel{x, y, -1});
        }
    return changed;
}

// There is no SetUp here: each test body, or DrawAlone for it, installs the fake backend itself.
class EachGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(EachGlyph, FillStaysInsideItsOutlineOnBothCellColours) {
    const GlyphCase& glyph = GetParam();
    const int outline = glyph.code > 0 ? 0 : 15;
    const int fill = glyph.code > 0 ? 15 : 0;
    for (Square sq : {Square{55}, Square{56}}) {   // d4 dark, e4 light
        SCOPED_TRACE(SquareName(sq));
        const std::set<ChangedPixel> changed = DrawAlone(glyph, sq);
        // Starts as an empty box. If no outline pixel were found, it would stay empty and every
        // fill pixel would fail the check below.
        int minX = 55, minY = 55, maxX = -1, maxY = -1;
        for (const ChangedPixel& p : changed) {
            ASSERT_NE(p.colour, -1) << "pixel painted outside the cell at " << p.dx << "," << p.dy;
            if (p.colour != outline) continue;
            minX = std::min(minX, p.dx), maxX = std::max(maxX, p.dx);
            minY = std::min(minY, p.dy), maxY = std::max(maxY, p.dy);
        }
        int filled = 0;
        // A second pass, because the box is known only once all outline pixels have been seen. The
        // box is a coarse limit: it catches fill beyond the outline's extremes, not fill in a
        // hollow between them.
        for (const ChangedPixel& p : changed) {
            EXPECT_TRUE(p.colour == outline || p.colour == fill) << p.dx << "," << p.dy;
            const bool insideOutline = p.dx >= minX && p.dx <= maxX && p.dy >= minY && p.dy <= maxY;
            EXPECT_TRUE(insideOutline) << "colour " << p.colour << " at " << p.dx << "," << p.dy;
            filled += p.colour == fill;
        }
        EXPECT_GT(filled, 150);   // a real body of fill, not a stray seed pixel
        EXPECT_EQ(CellPixel(sq, glyph.start.dx, glyph.start.dy), outline);
        for (const Point& seed : glyph.seeds) EXPECT_EQ(CellPixel(sq, seed.dx, seed.dy), fill);
        // The cell's corners are never reached.
        EXPECT_EQ(CellPixel(sq, 0, 0), CellColour(sq));
        EXPECT_EQ(CellPixel(sq, 54, 54), CellColour(sq));
    }
}

// Every corner of the outline is exact whatever the line rasterisation, and so is every pixel
// of its horizontal and vertical sides.
TEST_P(EachGlyph, OutlineRunsThroughEveryStep) {
    const GlyphCase& glyph = GetParam();
    const int outline = glyph.code > 0 ? 0 : 15;
    InstallFakeBackend();
    DrawSquare(4, 4);
    glyph.draw(4, 4);
    const Square sq = SquareOf(4, 4);
    Point at = glyph.start;
    ASSERT_EQ(CellPixel(sq, at.dx, at.dy), outline);
    for (const Point& step : *glyph.steps) {
        const Point to{at.dx + step.dx, at.dy + step.dy};
        ASSERT_EQ(CellPixel(sq, to.dx, to.dy), outline) << "corner " << to.dx << "," << to.dy;
        // Only straight sides are checked in full. The king's step (0, 28) covers 29 pixels, from
        // (12, 17) to (12, 45); for the slanted (-7, 9) only the corner it reaches is checked.
        if (step.dx == 0 || step.dy == 0) {
            // One of the two terms is zero here, so the sum is the length of the side.
            const int length = std::abs(step.dx) + std::abs(step.dy);
            for (int i = 0; i <= length; ++i) {
                const int x = at.dx + (step.dx > 0 ? i : step.dx < 0 ? -i : 0);
                const int y = at.dy + (step.dy > 0 ? i : step.dy < 0 ? -i : 0);
                ASSERT_EQ(CellPixel(sq, x, y), outline) << "side at " << x << "," << y;
            }
        }
        at = to;
    }
}

TEST_P(EachGlyph, SamePictureOnLightAndDarkCells) {
    const GlyphCase& glyph = GetParam();
    // Offsets are relative to the cell, so d4 and e4 must give equal sets. A pixel outside the
    // cell would be stored with screen coordinates and break the match.
    EXPECT_EQ(DrawAlone(glyph, 55), DrawAlone(glyph, 56));
}

TEST_P(EachGlyph, PieceOnSquareRepaintsTheCellThenDrawsThisGlyph) {
    const GlyphCase& glyph = GetParam();
    InstallFakeBackend();
    DrawSquare(3, 6);
    glyph.draw(3, 6);
    // The reference picture: a plain c6 cell with the glyph drawn directly on it, the rest of the
    // screen at colour 0.
    const Picture expected = TakePicture();

    InstallFakeBackend();
    FillScreen(0);
    // The cursor paints the cell's outer rings, which the glyph alone would not cover, so the
    // pictures match only if the cell is repainted first.
    DrawCursor(SquareOf(3, 6));   // an old frame is erased as well
    Pos.GameBoard[SquareOf(3, 6)] = glyph.code;
    DrawPieceOnSquare(SquareOf(3, 6));
    EXPECT_EQ(TakePicture(), expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Twelve, EachGlyph, ::testing::ValuesIn(AllGlyphs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Glyphs, TwelveDifferentPictures) {
    std::set<std::set<ChangedPixel>> pictures;
    // All are drawn on the same square, so two glyphs with the same pixels and colours would
    // collapse into one entry and make the set too small.
    for (const GlyphCase& glyph : AllGlyphs()) pictures.insert(DrawAlone(glyph, 56));
    EXPECT_EQ(pictures.size(), AllGlyphs().size());
}

TEST_F(Glyphs, CodesWithoutAPieceDrawNothing) {
    // DrawGlyph is called directly because it paints no cell background, so the screen must stay
    // entirely at colour 0.
    for (int code : {0, 7, -7, 100, 127}) DrawGlyph(code, 4, 4);
    EXPECT_EQ(TakePicture(), Picture(ScreenWidth * ScreenHeight, 0));
}

}  // namespace
}  // namespace zamu::testing
