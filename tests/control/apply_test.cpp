/*
 * Plays single moves through ApplyGameMove and checks everything a move leaves behind: the board,
 * the castling and en passant state, the history, the move text, the record file, the printer
 * output and the pixels of the move list. The text functions are checked first on their own, and
 * the screen tests then use MoveLine to build the lines they expect. Most tests set a position,
 * bring ShownBoard level with GameBoard and play moves through the fixture's Apply. Pos, Game and
 * Surface are global, so each move builds on what the one before it left, and the order of the
 * calls matters.
 */
#include "control/apply.h"
#include "platform/devices.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>

#include "control/record.h"
#include "control/game_state.h"
#include "tests/display/screen_probe.h"

namespace zamu::testing {
namespace {

// Expects a file letter and a rank digit and checks neither: "e2" gives SquareOf(5, 2), which is
// 36.
Square At(const char* name) { return SquareOf(name[0] - 'a' + 1, name[1] - '0'); }

// Binary mode keeps "\r\n" as it was written, so line ends can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file in the temporary folder named after the running test ("/" of parameterised names
// replaced).
std::filesystem::path TempFile(const char* suffix) {
    // Parameterised tests have names such as "BoardAfterTheMove/WhiteCastlesShort"; left in, the
    // slash would point into a folder that does not exist. Using the test's name also keeps the
    // files of different tests apart.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::path(::testing::TempDir()) / (name + suffix);
}

// ---------------------------------------------------------------------------------------------
// The listed text of a move
// ---------------------------------------------------------------------------------------------

struct LineCase {
    // Negative for Black; the text shows the same letter for both colours, and none for a pawn.
    int piece;
    const char* from;
    const char* to;
    bool capture;
    // White's column carries the move number, Black's leaves it out.
    bool whiteColumn;
    int number;
    const char* moveLine;
    const char* printerLine;
};

class MoveLineText : public ::testing::TestWithParam<LineCase> {};

// The list text is the six-character printer text with a prefix. For White that is the number
// padded to three places, a point and two spaces; for Black, four spaces. A pawn has a space in
// place of its letter, so the squares line up. Number 1000 does not fit three places and simply
// makes the line one character longer.
TEST_P(MoveLineText, ListAndPrinterText) {
    const LineCase& c = GetParam();
    EXPECT_EQ(MoveLine(c.piece, At(c.from), At(c.to), c.capture, c.whiteColumn, c.number), c.moveLine);
    EXPECT_EQ(PrinterLine(c.piece, At(c.from), At(c.to), c.capture), c.printerLine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveLineText,
    ::testing::Values(LineCase{Pawn, "e2", "e4", false, true, 1, "  1.   e2-e4", " e2-e4"},
                      LineCase{-Knight, "g8", "f6", false, false, 1, "    Ng8-f6", "Ng8-f6"},
                      LineCase{Knight, "g1", "f3", false, true, 9, "  9.  Ng1-f3", "Ng1-f3"},
                      LineCase{Bishop, "c4", "f7", true, true, 10, " 10.  Bc4xf7", "Bc4xf7"},
                      LineCase{-Queen, "d8", "h4", true, false, 10, "    Qd8xh4", "Qd8xh4"},
                      LineCase{Rook, "a1", "a8", false, true, 100, "100.  Ra1-a8", "Ra1-a8"},
                      LineCase{King, "e1", "g1", false, true, 1000, "1000.  Ke1-g1", "Ke1-g1"},
                      LineCase{-Pawn, "d4", "e3", true, false, 12, "     d4xe3", " d4xe3"}));

// ---------------------------------------------------------------------------------------------
// The board and the rule state
// ---------------------------------------------------------------------------------------------

// Each test starts from a hand-made position drawn on the screen and shown, with the record
// file open so that the listed line can be read back; the human makes the moves (no pause).
class ApplyMove : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeBackend();
        record = TempFile(".pgn");
        Game.RecordOpen = true;
        OpenRecord(record.string());
        // White's lines therefore start with "  5.". Move 5 also lies away from moves 1 and 13,
        // where the list starts again at the top and is cleared.
        Game.MoveNumber = 5;   // past the header
    }
    // The record is closed before its file is removed, because some platforms refuse to delete an
    // open file.
    void TearDown() override {
        CloseRecord();
        std::filesystem::remove(record);
    }

    void Start(std::initializer_list<Placement> pieces) {
        SetPosition(pieces);
        DrawWholeBoard();
    }

    // Making the mover the human side is what avoids the computer's pause. Neither turn order nor
    // legality is checked, so a test may move one side twice running. Game.MoveNumber is not
    // advanced either: a test that needs it to rise does so itself.
    void Apply(const char* from, const char* to, bool white) {
        Pos.SideToMove = white;
        Game.HumanSide = white;
        ApplyGameMove(At(from), At(to), white);
    }

    // Reads the file while the record is still open, so a listed line must have reached the file
    // by the time ApplyGameMove returns.
    std::string Recorded() const { return ReadFile(record); }

    std::filesystem::path record;
};

struct BoardCase {
    const char* name;
    std::vector<Placement> before;
    const char* from;
    const char* to;
    bool white;
    // The keys are compared as pointers, not as text. That is enough because the map is only
    // walked through and not searched by name.
    std::map<const char*, PieceCode> after;   // squares that must hold these codes
    const char* listed;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in a
// failure message instead of its raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class ApplyBoardEffects : public ApplyMove, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ApplyBoardEffects, BoardAfterTheMove) {
    const BoardCase& c = GetParam();
    SetPosition({});
    for (const Placement& p : c.before) Pos.GameBoard[p.square] = p.piece;
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    // The expected board starts as a copy of the one before the move, and only the listed squares
    // are changed. Any square a case does not list must therefore stay as it was, which is how
    // bystanders are checked.
    Board expected = Pos.GameBoard;
    for (const auto& [name, code] : c.after) expected[At(name)] = code;

    Apply(c.from, c.to, c.white);

    // Compared cell by cell, border cells included, so that a failure names the square.
    for (int sq = 1; sq <= BoardCells; ++sq) EXPECT_EQ(Pos.GameBoard[sq], expected[sq]) << sq;
    EXPECT_EQ(Pos.ShownBoard, Pos.GameBoard);
    EXPECT_EQ(Recorded(), c.listed);
    EXPECT_EQ(Game.MoveText, std::string(c.from) + c.to);
}

// Pieces are placed by square number, 26 being e1 and 96 e8. In the en passant cases a pawn moves
// diagonally to an empty square: e5xd6 must remove the pawn on 65, d5, and is still listed with an
// x. The ordinary capture e4xd5 has a knight on 55, right behind its target, which must survive. A
// king step to f1 leaves the rook on h1. White's listed line has no line end, because Black's
// reply belongs to the same line and closes it with "\r\n".
INSTANTIATE_TEST_SUITE_P(
    Moves, ApplyBoardEffects,
    ::testing::Values(
        BoardCase{"WhiteCastlesShort", {{26, King}, {29, Rook}}, "e1", "g1", true,
                  {{"e1", 0}, {"f1", Rook}, {"g1", King}, {"h1", 0}}, "  5.  Ke1-g1"},
        BoardCase{"WhiteCastlesLong", {{26, King}, {22, Rook}}, "e1", "c1", true,
                  {{"a1", 0}, {"c1", King}, {"d1", Rook}, {"e1", 0}}, "  5.  Ke1-c1"},
        BoardCase{"BlackCastlesLong", {{96, -King}, {92, -Rook}}, "e8", "c8", false,
                  {{"a8", 0}, {"c8", -King}, {"d8", -Rook}, {"e8", 0}}, "    Ke8-c8\r\n"},
        BoardCase{"BlackCastlesShort", {{96, -King}, {99, -Rook}}, "e8", "g8", false,
                  {{"e8", 0}, {"f8", -Rook}, {"g8", -King}, {"h8", 0}}, "    Ke8-g8\r\n"},
        BoardCase{"KingStepIsNoCastling", {{26, King}, {29, Rook}}, "e1", "f1", true,
                  {{"e1", 0}, {"f1", King}, {"h1", Rook}}, "  5.  Ke1-f1"},
        BoardCase{"WhiteTakesEnPassant", {{66, Pawn}, {65, -Pawn}, {64, -Knight}}, "e5", "d6", true,
                  {{"e5", 0}, {"d5", 0}, {"d6", Pawn}, {"c5", -Knight}}, "  5.   e5xd6"},
        BoardCase{"WhiteTakesEnPassantRightward", {{66, Pawn}, {67, -Pawn}}, "e5", "f6", true,
                  {{"e5", 0}, {"f5", 0}, {"f6", Pawn}}, "  5.   e5xf6"},
        BoardCase{"BlackTakesEnPassant", {{55, -Pawn}, {56, Pawn}}, "d4", "e3", false,
                  {{"d4", 0}, {"e4", 0}, {"e3", -Pawn}}, "     d4xe3\r\n"},
        BoardCase{"BlackTakesEnPassantLeftward", {{55, -Pawn}, {54, Pawn}}, "d4", "c3", false,
                  {{"d4", 0}, {"c4", 0}, {"c3", -Pawn}}, "     d4xc3\r\n"},
        BoardCase{"OrdinaryPawnCaptureTakesOnlyItsTarget", {{56, Pawn}, {65, -Pawn}, {55, -Knight}},
                  "e4", "d5", true, {{"e4", 0}, {"d5", Pawn}, {"d4", -Knight}}, "  5.   e4xd5"},
        BoardCase{"WhitePromotesToQueen", {{82, Pawn}}, "a7", "a8", true, {{"a7", 0}, {"a8", Queen}},
                  "  5.   a7-a8"},
        BoardCase{"WhitePromotesWithCapture", {{88, Pawn}, {99, -Rook}}, "g7", "h8", true,
                  {{"g7", 0}, {"h8", Queen}}, "  5.   g7xh8"},
        BoardCase{"BlackPromotesToQueen", {{33, -Pawn}}, "b2", "b1", false, {{"b2", 0}, {"b1", -Queen}},
                  "     b2-b1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyMove, CastlingFlagsAreSetByKingsAndCornerSquaresAndNeverCleared) {
    // Square 59 is h4 and 99 is h8. The bishop is there to move about without touching a corner,
    // and later a second one captures on one.
    Start({{26, King}, {96, -King}, {22, Rook}, {99, -Rook}, {59, Bishop}});
    Apply("a1", "a3", true);
    EXPECT_TRUE(Pos.WhiteRookA1Moved);
    Apply("a3", "a1", true);   // the rook comes back: castling on that side stays lost
    EXPECT_TRUE(Pos.WhiteRookA1Moved);
    EXPECT_FALSE(Pos.WhiteKingMoved || Pos.WhiteRookH1Moved || Pos.BlackKingMoved || Pos.BlackRookA8Moved);
    EXPECT_FALSE(Pos.BlackRookH8Moved);
    // A trip to e7 and back comes close to Black's king and rook but names no corner, so Black's
    // flag must stay clear.
    Apply("h4", "e7", true);
    Apply("e7", "h4", true);
    EXPECT_FALSE(Pos.BlackRookH8Moved);
    Pos.GameBoard[78] = Bishop;   // g6
    // The bishop was put on the board by hand, so ShownBoard has to be brought level before the
    // next move.
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    Apply("g6", "h7", true);
    // No bishop moves from h7 to h8, but the move is played as given: what counts is that its
    // target is the corner.
    Apply("h7", "h8", true);   // captures the rook on h8: Black can no longer castle there
    EXPECT_TRUE(Pos.BlackRookH8Moved);
    Apply("e8", "d8", false);
    EXPECT_TRUE(Pos.BlackKingMoved);
    EXPECT_EQ(Pos.BlackKingSquare, At("d8"));
    EXPECT_FALSE(Pos.WhiteKingMoved);
    EXPECT_EQ(Pos.WhiteKingSquare, At("e1"));
    Apply("e1", "g1", true);
    EXPECT_TRUE(Pos.WhiteKingMoved);
    EXPECT_EQ(Pos.WhiteKingSquare, At("g1"));
    EXPECT_FALSE(Pos.WhiteRookH1Moved);   // castling from e1 to g1 names neither corner
}

// The target is the square the pawn passes over, midway between start and end: e2 is 36 and e4 is
// 56, giving 46. A second double step replaces the first target, and a knight move or a single
// pawn step leaves 0.
TEST_F(ApplyMove, DoubleStepsLeaveTheEnPassantTargetForOneMove) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    Apply("e2", "e4", true);
    EXPECT_EQ(Pos.EnPassantTarget[1], 46);   // e3
    Apply("c7", "c5", false);
    EXPECT_EQ(Pos.EnPassantTarget[1], 74);   // c6
    Apply("g1", "f3", true);
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
    Apply("d7", "d6", false);
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
}

// Plays both halves through ApplyGameMove: d7 (85) to d5 (65) sets target 75, then the pawn from
// e5 lands on 75 and the pawn on 65 must vanish.
TEST_F(ApplyMove, EnPassantAfterTheDoubleStepEmptiesTheStepper) {
    Start({{26, King}, {96, -King}, {66, Pawn}, {85, -Pawn}});
    Apply("d7", "d5", false);
    EXPECT_EQ(Pos.EnPassantTarget[1], 75);
    Apply("e5", "d6", true);
    EXPECT_EQ(Pos.GameBoard[65], Empty);
    EXPECT_EQ(Pos.GameBoard[75], Pawn);
    EXPECT_EQ(Pos.EnPassantTarget[1], 0);
    EXPECT_EQ(Recorded(), "     d7-d5\r\n  5.   e5xd6");
    // The pawn taken is gone from the screen too.
    EXPECT_EQ(CellPixel(65, 15, 43), CellColour(65));
    // The same point inside a cell is read twice: it shows the cell's own colour on d5, where no
    // pawn is left, and 0 on d6, where the white pawn's picture covers it.
    EXPECT_EQ(CellPixel(75, 15, 43), 0);
}

TEST_F(ApplyMove, HistoryKeepsThePositionsBeforeEachMove) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    // A copy, because the moves that follow change GameBoard itself.
    const Board start = Pos.GameBoard;
    Apply("g1", "f3", true);
    const Board afterOne = Pos.GameBoard;
    Apply("g8", "f6", false);
    // Entry 1 is the position before the latest move, and higher entries go further back. After
    // four moves entry 4 is the starting position, which the knights have by then restored.
    EXPECT_EQ(Pos.PositionHistory[1], afterOne);
    EXPECT_EQ(Pos.PositionHistory[2], start);
    Apply("f3", "g1", true);
    Apply("f6", "g8", false);
    EXPECT_TRUE(SamePlacement(Pos.GameBoard, Pos.PositionHistory[4]));
    EXPECT_EQ(Pos.ShownBoard, Pos.GameBoard);
}

TEST_F(ApplyMove, MoveTextStopsGrowingAt104Characters) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    const char* shuffle[4][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
    std::string expected;
    // The four knight moves bring back the starting position, so they can be repeated for as long
    // as needed. The text takes 26 plies of four characters, 104 in all, and plies 27 to 30 must
    // leave it unchanged. Thirty plies end two moves into the cycle, with the knights on f3 and
    // f6.
    for (int ply = 0; ply < 30; ++ply) {
        const auto& move = shuffle[ply % 4];
        if (ply < 26) expected += std::string(move[0]) + move[1];
        Apply(move[0], move[1], ply % 2 == 0);
        EXPECT_EQ(Game.MoveText, expected) << ply;
    }
    EXPECT_EQ(Game.MoveText.size(), 104u);
    EXPECT_EQ(Pos.GameBoard[At("f3")], Knight);   // the game itself went on
    EXPECT_EQ(Pos.GameBoard[At("f6")], -Knight);
}

TEST_F(ApplyMove, ComputerMoveFramesTheFourCastlingSquaresDuringItsPause) {
    SnapshotBackend& backend = InstallSnapshotBackend();
    Start({{26, King}, {29, Rook}, {96, -King}});
    Game.MoveNumber = 5;
    Pos.SideToMove = true;
    Game.HumanSide = false;   // the computer plays White
    // Called directly, because the fixture's Apply would make the mover the human and there would
    // be no pause to look at.
    ApplyGameMove(26, 28, true);
    ASSERT_FALSE(backend.DuringPause.empty());
    std::vector<Square> framed;
    for (int sq = 22; sq <= 99; ++sq)
        if (IsPlayingSquare(sq) && PixelOf(backend.DuringPause, CellX(sq), CellY(sq)) == 9)
            framed.push_back(static_cast<Square>(sq));
    // The king's two squares and the rook's two: e1, f1, g1 and h1. A frame shows as colour 9 in a
    // cell's top left pixel during the pause, and afterwards that pixel must have the cell's own
    // colour again.
    EXPECT_EQ(framed, (std::vector<Square>{26, 27, 28, 29}));
    for (Square sq : framed) EXPECT_EQ(CellPixel(sq, 0, 0), CellColour(sq));
    // The pause must take at least 50 hundredths, half a second.
    EXPECT_GE(backend.TimeHundredths, 50);
}

// ---------------------------------------------------------------------------------------------
// The move list on the screen
// ---------------------------------------------------------------------------------------------

// The right-hand panel: everything from x 450 on.
Picture PanelOf(const Picture& screen) {
    // Collected row by row from x 450 to the right edge. Two panels compare equal only when both
    // are cut out this way.
    Picture panel;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 450; x < ScreenWidth; ++x) panel.push_back(PixelOf(screen, x, y));
    return panel;
}

struct ListedMove {
    int number;
    bool white;
    std::string line;
};

// The panel as it should look with these lines listed, drawn independently of the program.
Picture ExpectedPanel(const std::vector<ListedMove>& moves) {
    // The expected lines are drawn on the real Surface, so its pixels are saved here and put back
    // at the end. That lets EXPECT_EQ evaluate the actual and the expected panel in either order.
    // Only the pixels are restored; the text style and the colour stay as set here.
    const Picture saved = TakePicture();
    FillScreen(0);
    SetTextStyle(1);
    SetColor(15);
    for (const ListedMove& m : moves) {
        // Move 12 goes to row 11, at y 380 for White and 395 for Black; move 13 is back in row 0,
        // at y 50.
        const int row = (m.number - 1) % 12;
        if (m.white)
            OutTextXY(460, row * 30 + 50, m.line);
        else
            OutTextXY(540, row * 30 + 65, m.line);
    }
    // Must be taken before the saved pixels are copied back, which wipes out the drawn lines.
    Picture panel = PanelOf(TakePicture());
    std::memcpy(Surface.Pixels, saved.data(), saved.size());
    return panel;
}

TEST_F(ApplyMove, MoveListFillsTwelveRowsThenRestartsAtTheTop) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    // The loop raises the number before each White move, so the first pair is move 1 and the 24
    // plies fill rows 0 to 11 exactly.
    Game.MoveNumber = 0;
    Game.RecordOpen = false;
    const char* shuffle[4][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"}};
    std::vector<ListedMove> listed;
    for (int ply = 0; ply < 24; ++ply) {
        const bool white = ply % 2 == 0;
        if (white) ++Game.MoveNumber;
        const auto& move = shuffle[ply % 4];
        Apply(move[0], move[1], white);
        listed.push_back({Game.MoveNumber, white,
                          MoveLine(white ? Knight : -Knight, At(move[0]), At(move[1]), false, white,
                                   Game.MoveNumber)});
    }
    EXPECT_EQ(PanelOf(TakePicture()), ExpectedPanel(listed));

    // The knights are home again after 24 plies, so g1-f3 can be played once more. The expected
    // panel holds only the line of move 13: the twelve rows before it must be gone, not merely
    // written over in the first row.
    ++Game.MoveNumber;
    Apply("g1", "f3", true);
    EXPECT_EQ(PanelOf(TakePicture()),
              ExpectedPanel({{13, true, MoveLine(Knight, At("g1"), At("f3"), false, true, 13)}}));
    EXPECT_EQ(Surface.TextSize, 1);
}

TEST_F(ApplyMove, ListClearStaysInsideTheListArea) {
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    // Guard lines of colour 7 are laid one pixel outside each edge of the area, which runs from
    // 455 to 630 across and from 40 to 420 down. The corners inside get colour 3, so a clear that
    // is one pixel short leaves a 3 and one that is too wide breaks a guard line.
    for (int x = 449; x < ScreenWidth; ++x) {
        Surface.Pixels[39][x] = 7;
        Surface.Pixels[421][x] = 7;
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        Surface.Pixels[y][454] = 7;
        Surface.Pixels[y][631] = 7;
    }
    const int corners[4][2] = {{455, 40}, {630, 40}, {455, 420}, {630, 420}};
    for (const auto& c : corners) Surface.Pixels[c[1]][c[0]] = 3;
    // White's move 1 falls in the first row, which is what sets off the clearing.
    Game.MoveNumber = 1;
    Apply("e2", "e4", true);
    for (const auto& c : corners) EXPECT_EQ(Pixel(c[0], c[1]), 0) << c[0] << "," << c[1];
    for (int x = 449; x < ScreenWidth; ++x) {
        EXPECT_EQ(Pixel(x, 39), 7) << x;
        EXPECT_EQ(Pixel(x, 421), 7) << x;
    }
    for (int y = 0; y < ScreenHeight; ++y) {
        EXPECT_EQ(Pixel(454, y), 7) << y;
        EXPECT_EQ(Pixel(631, y), 7) << y;
    }
}

// ---------------------------------------------------------------------------------------------
// The printer
// ---------------------------------------------------------------------------------------------

TEST_F(ApplyMove, PrinterGetsOneLinePerMoveOnlyWithAuto232) {
    // A plain file takes the printer's place. The stream that creates it lives in its own block,
    // so it is closed before PrinterOpen is given the path.
    const std::filesystem::path printer = TempFile(".lp");
    { std::ofstream create(printer, std::ios::binary); }
    PrinterOpen(printer.string());
    SetInitialPosition();
    CopyBoard(Pos.ShownBoard, Pos.GameBoard);
    Game.Auto232 = true;
    Apply("e2", "e4", true);
    Apply("g8", "f6", false);
    Game.Auto232 = false;
    Apply("d2", "d4", true);
    // Closed before reading, so that everything sent has arrived in the file. The lines carry no
    // move number, and d2-d4, played with Auto232 off, must be missing.
    PrinterClose();
    EXPECT_EQ(ReadFile(printer), " e2-e4\r\nNg8-f6\r\n");
    std::filesystem::remove(printer);
}

}  // namespace
}  // namespace zamu::testing
