#!/usr/bin/env bash
# The PGN file against a standard chess library: random autoplay runs and a set-up game
# followed by a normal one, appended to an existing file; every game loads, its SAN is the
# library's own, its moves are the record file's, and the result agrees with the position.
source "$(dirname "$0")/headless_common.sh"
BUILD=$(cd "$1" && pwd)
SOURCE=$2
source "$SOURCE/tests/control/pgn_common.sh"

# Random autoplay (no thinking, so many moves), six seeds side by side: three from the
# initial position, three from a position full of promotions, captures, castling and an en
# passant capture at once (later games of those runs start normally).
busy_fen='r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1'
for seed in 1 2 3 4 5 6; do
    printf 'rand%s.txt\n{busy}x/beeprandauto{busy 12}xexit' "$seed" > "input$seed"
    start=()
    [ "$seed" -gt 3 ] && start=(--fen "$busy_fen")
    "$ZAMU" --headless --seed "$seed" --pgn "rand$seed.pgn" "${start[@]}" < "input$seed" > /dev/null 2> "err$seed" &
done
wait
for seed in 1 2 3 4 5 6; do
    [ -s "err$seed" ] && { cat "err$seed" >&2; fail "seed $seed wrote to standard error"; }
    replay "rand$seed.pgn" "rand$seed.txt"
done

# A set-up game (k7/8/1K6/8/8/8/8/7R, White begins, no problem) played to mate by two
# players, then a normal game, appended to a file that holds a game already.
cp rand1.pgn both.pgn
setup="s"'k       '"        "' K      '"$(printf '%32s' '')"'       R'"wn"
run_headless "both.txt"$'\n{busy}x'"${setup}modeh1h7a8b8h7h8kge2e4e7e5g1f3exit" --pgn both.pgn
expect_code 0 "set-up game and a normal game"
grep -q '^\[FEN "k7/8/1K6/8/8/8/8/7R w - - 0 1"\]$' both.pgn || fail "no FEN tag for the set-up game"
grep -qx '1. Rh7 Kb8 2. Rh8# 1-0' both.pgn || fail "the set-up game's moves"
grep -qx '1. e4 e5 2. Nf3 \*' both.pgn || fail "the normal game's moves"
grep -c '^\[Round ' both.pgn | grep -qx "$(( $(grep -c '^\[Round ' rand1.pgn) + 2 ))" || fail "games not appended"
tail -c +$(( $(stat -c %s rand1.pgn) + 1 )) both.pgn > new.pgn
replay new.pgn both.txt
replay both.pgn
exit 0
