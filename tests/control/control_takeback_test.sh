#!/usr/bin/env bash
# "back" as a user meets it, and a first game from --fen and --mate.
source "$(dirname "$0")/headless_common.sh"

# e2e4, the computer's reply from the book, back: the screen, the record and the PGN file are
# as at the start of the game, and the game goes on from there.
run_headless $'rec.txt\n{busy}xg{shot start.png}e2e4{shot reply.png}back{shot back.png}d2d4{shot on.png}exit' --pgn g.pgn
expect_code 0 "back"
cmp -s start.png back.png || fail "the screen after back is not the start's"
cmp -s start.png reply.png && fail "no move was shown"
grep -q 'e2-e4' rec.txt && fail "the record keeps the move taken back"
grep -q '^  1.   d2-d4 ' rec.txt || fail "the record does not go on with d2-d4"
grep -qx '1. d4 d5 \*' g.pgn || grep -qx '1. d4 Nf6 \*' g.pgn || fail "the PGN does not go on with 1. d4"
grep -q 'e4' g.pgn && fail "the PGN keeps the move taken back"
[ "$(grep -c '^\[Event ' g.pgn)" -eq 1 ] || fail "the game is in the PGN file more than once"

# "back" at the start of the game does nothing.
run_headless $'\n{busy}xg{shot start.png}back{shot back.png}exit'
expect_code 0 "back at the start"
cmp -s start.png back.png || fail "back at the start changed the screen"

# A mate in 2 given on the command line, solved when the human hands over the move.
run_headless $'\n{busy}xmovea8a7kgexit' --pgn m.pgn \
    --fen 'k7/8/2K5/8/8/8/8/7R w - - 0 1' --mate 2
expect_code 0 "mate in 2"
grep -qx '1. Kc7 Ka7 2. Ra1# 1-0' m.pgn || { cat m.pgn >&2; fail "the problem is not solved"; }

# Taking back in a mate problem gives the problem back with its depth as it stood: the same
# entries after two backs play on as a fresh run of the problem does.
PROBLEM='k7/8/8/8/3K4/8/8/7R w - - 0 1'
run_headless $'\n{busy}x/movea8b8b8a8exit' --pgn fresh.pgn --fen "$PROBLEM" --mate 3
expect_code 0 "mate in 3"
run_headless $'\n{busy}x/movea8b8b8a8backbacka8b8b8a8exit' --pgn again.pgn --fen "$PROBLEM" --mate 3
expect_code 0 "mate in 3 with back"
[ "$(tail -n 2 again.pgn)" = "$(tail -n 2 fresh.pgn)" ] ||
    { cat fresh.pgn again.pgn >&2; fail "after back the problem is not played as before"; }

# The FEN's move counter does not number the game: a given position starts at move 1, as a
# set-up one does, so the record file begins with its header.
run_headless $'fen.txt\n{busy}x/e2e4exit' --fen 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 30'
expect_code 0 "a FEN with move counter 30"
grep -q '^\[Event ' fen.txt || fail "the record of a game from a FEN has no header"
grep -q '^  1.   e2-e4 ' fen.txt || fail "the first move of a game from a FEN is not move 1"

# The computer made the only move ("move" at the start): "back" returns to the start with the
# human to move, and the computer waits for its own turn; the human plays White.
run_headless $'only.txt\n{busy}xg/bookmovebacke2e4exit' --pgn only.pgn
expect_code 0 "back after the computer's only move"
grep -q '^1\. e4 [^ ]* \*$' only.pgn || { cat only.pgn >&2; fail "the human's e4 after back"; }
grep -q '^\[White "Human"\]$' only.pgn || fail "White is not the human's after back"
grep -q '^  1.   e2-e4 ' only.txt || fail "the record's first move is not the human's e4"

# Bad values: the reason and exit code 2, before anything starts.
check_refused() {
    local reason="$1"
    shift
    run_headless '' "$@"
    expect_code 2 "$*"
    [ -s out ] && fail "$*: the program started"
    grep -q "^zamu: $reason" err || fail "$*: not the reason '$reason'"
}
check_refused "--fen: there must be one king" --fen '8/8/8/8/8/8/8/8 w - -'
check_refused "--fen: the side not to move is in check" --fen '4k3/4R3/8/8/8/8/8/4K3 w - - 0 1'
check_refused "--mate takes a whole number 1..30" --fen '4k3/8/8/8/8/8/8/4K3 w - - 0 1' --mate 31
check_refused "--mate takes a whole number 1..30" --fen '4k3/8/8/8/8/8/8/4K3 w - - 0 1' --mate 0
check_refused "--mate needs --fen" --mate 2
exit 0
