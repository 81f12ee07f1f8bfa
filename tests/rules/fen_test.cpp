// The FEN writer against the reader: a position read and written again gives the same text,
// for every field the game keeps (castling rights, en passant, the side to move).
#include <gtest/gtest.h>

#include "control/state.h"
#include "rules/fen.h"

namespace zamu {
namespace {

struct RoundTrip {
    const char* Fen;
    const char* Written;   // what the writer gives back (the half-move clock is always 0)
};

class FenRoundTrip : public ::testing::TestWithParam<RoundTrip> {
protected:
    void SetUp() override { ResetAllState(); }
};

TEST_P(FenRoundTrip, ReadThenWrittenGivesTheSameText) {
    const RoundTrip& c = GetParam();
    FenPosition fen;
    ASSERT_EQ(ParseFen(SplitFenFields(c.Fen), fen), "") << c.Fen;
    InstallFen(fen);
    EXPECT_EQ(CurrentFen(fen.WhiteToMove, fen.FullMoveNumber), c.Written);
}

INSTANTIATE_TEST_SUITE_P(
    Fen, FenRoundTrip,
    ::testing::Values(
        RoundTrip{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        // En passant after a double step, Black to move, a later move number.
        RoundTrip{"rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3 0 3",
                  "rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3 0 3"},
        // Some rights gone; a right whose rook is not at home is not written.
        RoundTrip{"r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 5 20", "r3k2r/8/8/8/8/8/8/R3K1R1 w Qkq - 0 20"},
        // An en-passant square no pawn passed over is dropped by the reader.
        RoundTrip{"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}));

}  // namespace
}  // namespace zamu
