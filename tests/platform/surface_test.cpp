// The drawing operations: lines, circles, flood fill, text and the change counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "tests/support/fake_backend.h"

namespace zamu {
namespace {

// Each test draws on the one global Surface and then reads pixels back, after SetUp has installed
// the fake backend. Colours, text size and the current position are set by separate calls and hold
// for the drawing calls that follow. CountColor catches stray pixels anywhere on the screen, and
// ExpectFillStaysInside checks FloodFill against the search in Reachable. Tests that draw several
// cases call ClearDevice between them, because leftovers would spoil the counts.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallFakeBackend(); }

    static int CountColor(int color) {
        int count = 0;
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) count += Surface.Pixels[y][x] == color;
        return count;
    }

    // The pixels reachable from (x, y) in four-neighbour steps over pixels not of the border
    // colour, worked out independently of FloodFill.
    static std::vector<std::vector<bool>> Reachable(int x, int y, int border) {
        std::vector<std::vector<bool>> seen(ScreenHeight, std::vector<bool>(ScreenWidth, false));
        std::deque<std::pair<int, int>> todo{{x, y}};
        while (!todo.empty()) {
            auto [px, py] = todo.front();
            todo.pop_front();
            // Neighbours are queued unchecked, so this range test has to come before the pixel is
            // used as an index.
            if (px < 0 || py < 0 || px >= ScreenWidth || py >= ScreenHeight) continue;
            // Several neighbours may queue the same pixel; the seen test drops the repeats and
            // lets the loop end.
            if (seen[py][px] || Surface.Pixels[py][px] == border) continue;
            seen[py][px] = true;
            // Diagonal steps are left out on purpose: they would slip through an outline whose
            // pixels touch only at their corners.
            todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
        }
        return seen;
    }

    // Fills from the inside point and checks that no pixel outside the outline changed and that
    // the inside point took the fill colour.
    static void ExpectFillStaysInside(int insideX, int insideY, int border) {
        // Taken before the fill changes any pixel. The corner (0, 0) must lie outside the outline
        // and not be of the border colour, or nothing counts as outside.
        const auto outside = Reachable(0, 0, border);
        ASSERT_FALSE(outside[insideY][insideX]) << "the outline is not closed";
        // The fill colour must differ from the border and from 0, the colour expected outside.
        SetFillStyle(4);
        FloodFill(insideX, insideY, border);
        EXPECT_EQ(GetPixel(insideX, insideY), 4);
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                if (!outside[y][x]) continue;
                // The screen has to be black around the outline beforehand. ASSERT leaves this
                // helper at the first escaped pixel instead of reporting thousands, but the
                // calling test goes on.
                ASSERT_EQ(GetPixel(x, y), 0) << "fill escaped at " << x << "," << y;
            }
    }
};

struct LineCase {
    int X1, Y1, X2, Y2;
};

TEST_F(SurfaceTest, LinesDrawBothEndsAsAnUnbrokenRun) {
    // Level, upright, shallow and steep lines, some drawn backwards, one single point and both
    // long diagonals of the screen.
    const LineCase cases[] = {
        {10, 10, 100, 10}, {10, 10, 10, 100}, {10, 10, 100, 37}, {10, 10, 37, 100}, {100, 80, 10, 10},
        {300, 5, 5, 300},  {50, 50, 50, 50},  {0, 0, 639, 479},  {639, 0, 0, 479},
    };
    for (const LineCase& c : cases) {
        ClearDevice();
        SetColor(15);
        Line(c.X1, c.Y1, c.X2, c.Y2);
        EXPECT_EQ(GetPixel(c.X1, c.Y1), 15);
        EXPECT_EQ(GetPixel(c.X2, c.Y2), 15);
        // One pixel per step along the longer axis: no gaps and no doubled pixels.
        const int steps = std::max(std::abs(c.X2 - c.X1), std::abs(c.Y2 - c.Y1));
        // From (10, 10) to (100, 37) the longer axis takes 90 steps, so 91 pixels; the single
        // point takes 0 steps and 1 pixel.
        EXPECT_EQ(CountColor(15), steps + 1) << c.X1 << "," << c.Y1 << " to " << c.X2 << "," << c.Y2;
    }
}

TEST_F(SurfaceTest, LineRelMovesTheCurrentPositionAndLineDoesNot) {
    SetColor(2);
    MoveTo(100, 100);
    LineRel(20, -30);
    EXPECT_EQ(Surface.CurrentX, 120);
    EXPECT_EQ(Surface.CurrentY, 70);
    EXPECT_EQ(GetPixel(100, 100), 2);
    EXPECT_EQ(GetPixel(120, 70), 2);
    // Line is given both its ends, so the position left by LineRel must still be (120, 70)
    // afterwards.
    Line(0, 0, 50, 50);
    EXPECT_EQ(Surface.CurrentX, 120);
    EXPECT_EQ(Surface.CurrentY, 70);
    EXPECT_EQ(GetPixel(50, 50), 2);
}

TEST_F(SurfaceTest, LinesLeavingTheScreenAreClipped) {
    SetColor(7);
    // Of the columns -50 to 700 only 0 to 639 exist, which leaves exactly one full row of pixels.
    Line(-50, 240, 700, 240);
    EXPECT_EQ(CountColor(7), ScreenWidth);
    EXPECT_EQ(GetPixel(-1, 240), 0);
    EXPECT_EQ(GetPixel(640, 240), 0);
}

// The king outline of the title screen: connected relative lines, sloped ones among them.
TEST_F(SurfaceTest, FillInsideTheTitleOutlineStaysInside) {
    // The steps add up to zero in both directions, so the outline closes where it began, at (170,
    // 130).
    const int steps[][2] = {{0, 280},  {300, 0},  {0, -280}, {-70, 90}, {-60, -80}, {0, -20},
                            {30, 0},   {0, -40},  {-30, 0},  {0, -30},  {-40, 0},   {0, 30},
                            {-30, 0},  {0, 40},   {30, 0},   {0, 20},   {-60, 80},  {-70, -90}};
    SetColor(9);
    MoveTo(170, 130);
    for (const auto& step : steps) LineRel(step[0], step[1]);
    EXPECT_EQ(Surface.CurrentX, 170);
    EXPECT_EQ(Surface.CurrentY, 130);
    ExpectFillStaysInside(320, 300, 9);
}

// Shallow and steep slopes whose pixels touch only at their corners, meeting at sharp joints.
TEST_F(SurfaceTest, FillInsideADiamondOfSlopedLinesStaysInside) {
    SetColor(15);
    MoveTo(320, 100);
    // The corners are (320, 100), (470, 137), (320, 300), (313, 210) and (170, 170), then back to
    // the first.
    LineRel(150, 37);
    LineRel(-150, 163);
    LineRel(-7, -90);
    LineRel(-143, -40);
    LineRel(150, -70);
    ExpectFillStaysInside(350, 180, 15);
}

TEST_F(SurfaceTest, CircleOutlineIsClosedAndRound) {
    for (int radius : {3, 30, 100}) {
        ClearDevice();
        SetColor(14);
        Circle(320, 240, radius);
        EXPECT_EQ(GetPixel(320 + radius, 240), 14);
        EXPECT_EQ(GetPixel(320, 240 - radius), 14);
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                if (GetPixel(x, y) != 14) continue;
                const double distance = std::hypot(x - 320, y - 240);
                // For radius 3 a pixel at offset (3, 1) is 3.16 away and passes; one at (3, 3) is
                // 4.24 away and fails.
                EXPECT_NEAR(distance, radius, 0.75) << "radius " << radius << " at " << x << "," << y;
            }
        }
        // A gap in the circle would let the search from the corner reach the centre, which fails
        // before anything is filled.
        ExpectFillStaysInside(320, 240, 14);
    }
}

TEST_F(SurfaceTest, FillFromABorderPixelFillsNothing) {
    SetColor(3);
    Line(0, 10, 639, 10);
    SetFillStyle(5);
    FloodFill(100, 10, 3);
    EXPECT_EQ(CountColor(5), 0);
    EXPECT_EQ(CountColor(3), ScreenWidth);
}

// A region already in the fill colour, other colours inside it and a border colour other than
// the drawing colour: all pixels not of the border colour are reached and the fill ends.
TEST_F(SurfaceTest, FillCrossesOtherColoursUpToTheBorderAndTheScreenEdge) {
    SetColor(6);
    Line(0, 200, 639, 200);
    SetColor(2);
    Line(0, 100, 639, 100);   // not the border: the fill passes it
    SetFillStyle(2);
    // The line at row 100 already has the fill colour. A fill that took such pixels as done would
    // stop there; rows 0 to 199 must all be reached.
    FloodFill(10, 10, 6);
    EXPECT_EQ(CountColor(2), 200 * ScreenWidth);
    EXPECT_EQ(GetPixel(10, 201), 0);
    SetFillStyle(1);
    FloodFill(10, 479, 6);
    // Rows 201 to 479 are 279 rows; the border at row 200 keeps its colour.
    EXPECT_EQ(CountColor(1), 279 * ScreenWidth);
}

TEST_F(SurfaceTest, TextSetsOnlyTheCharacterPixels) {
    SetFillStyle(2);
    FloodFill(0, 0, 15);   // a green background
    SetColor(14);
    SetTextStyle(2);
    OutTextXY(40, 30, "Kg");
    for (int i = 0; i < 2; ++i) {
        const uint8_t* rows = FontGlyph(static_cast<unsigned char>("Kg"[i]));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // At size 2 each font dot covers 2 by 2 pixels, and the high bit is the leftmost
                // dot: x = 5 gives dot 2, mask 0x20.
                const bool set = rows[y / 2] & (0x80 >> (x / 2));
                EXPECT_EQ(GetPixel(40 + 16 * i + x, 30 + y), set ? 14 : 2);
            }
        }
    }
    EXPECT_EQ(GetPixel(40 + 32, 30), 2);   // nothing past the last cell
}

TEST_F(SurfaceTest, TextDrawnAgainInBlackLeavesNoTrace) {
    std::string all;
    for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
    for (int size : {1, 2, 5}) {
        ClearDevice();
        SetTextStyle(size);
        // The 95 characters make seven rows of twelve and one of eleven. Rows lie 9 * size apart,
        // one dot more than a glyph's height, so they do not overlap.
        for (int row = 0; row * 12 < static_cast<int>(all.size()); ++row) {
            const std::string piece = all.substr(static_cast<size_t>(row) * 12, 12);
            SetColor(15);
            OutTextXY(3, 3 + row * 9 * size, piece);
            // Without this check, text that draws nothing at all would pass the test for traces.
            EXPECT_GT(CountColor(15), 0);
            SetColor(0);
            OutTextXY(3, 3 + row * 9 * size, piece);
        }
        EXPECT_EQ(CountColor(0), ScreenWidth * ScreenHeight) << "size " << size;
    }
}

TEST_F(SurfaceTest, FontHasADistinctGlyphForEveryPrintableCharacter) {
    std::vector<std::string> seen;
    for (int c = 32; c < 127; ++c) {
        const uint8_t* rows = FontGlyph(static_cast<unsigned char>(c));
        // The length is given because a glyph may hold zero bytes, which would end a C string
        // early.
        const std::string bits(reinterpret_cast<const char*>(rows), 8);
        const bool empty = bits == std::string(8, '\0');
        EXPECT_EQ(empty, c == ' ') << "character " << static_cast<char>(c);
        for (const std::string& other : seen) EXPECT_NE(bits, other) << "character " << static_cast<char>(c);
        seen.push_back(bits);
    }
    // Codes outside 32 to 126 must still give eight readable bytes, all zero, so they draw as
    // blanks.
    for (int c : {0, 13, 31, 127, 200, 255})
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(FontGlyph(static_cast<unsigned char>(c))), 8),
                  std::string(8, '\0'));
}

TEST_F(SurfaceTest, EveryDrawingOperationCountsAChange) {
    const std::vector<std::pair<const char*, void (*)()>> operations = {
        {"ClearDevice", [] { ClearDevice(); }},
        {"LineRel", [] { LineRel(5, 5); }},
        {"Line", [] { Line(1, 1, 9, 9); }},
        {"Circle", [] { Circle(50, 50, 10); }},
        {"FloodFill", [] { FloodFill(300, 300, 15); }},
        {"OutTextXY", [] { OutTextXY(10, 10, "a"); }},
        {"PutPixel", [] { PutPixel(3, 3, 9); }},
    };
    for (const auto& [name, operation] : operations) {
        const uint32_t before = Surface.Changes;
        operation();
        // Only a different value is asked for; how far one operation moves the counter is left
        // open.
        EXPECT_NE(Surface.Changes, before) << name;
    }
}

TEST_F(SurfaceTest, PixelsOutsideTheScreenAreIgnored) {
    PutPixel(-1, 0, 15);
    // 640 is one past the last column, in the last row; (639, 479) below is the last pixel that
    // exists.
    PutPixel(640, 479, 15);
    PutPixel(0, 480, 15);
    EXPECT_EQ(CountColor(15), 0);
    EXPECT_EQ(GetPixel(-5, -5), 0);
    PutPixel(639, 479, 12);
    EXPECT_EQ(GetPixel(639, 479), 12);
}

}  // namespace
}  // namespace zamu
