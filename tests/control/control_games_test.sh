#!/usr/bin/env bash
# Whole games in two-player mode: mates for either side, games ended early, the report's
# figures, the record file and the printer lines of "a232".
source "$(dirname "$0")/headless_common.sh"

fools_mate='f2f3e7e5g2g4d8h4'
scholars_mate='e2e4e7e5f1c4b8c6d1h5g8f6h5f7'
# The key after a mate answers "  Mate"; every game begins with "Game or Setup (G/s)".
script=$'rec.txt\n{busy}x'
script+="gmode${fools_mate}k"          # Black mates
script+="g${scholars_mate}k"           # White mates (two-player mode stays on)
script+="ge2e4game"                     # ended in Black's first turn: not counted
script+="ge2e4e7e5game"                 # ended in White's second turn: interrupted
script+="gexit"
run_headless "$script"
expect_code 0 "five games"
{ printf '%s' "$WELCOME"; report 3 1 1 0 1; } > expected
cmp -s out expected || { diff <(cat -A expected) <(cat -A out) >&2; fail "report differs"; }
grep -q "Qd8-h4" rec.txt || fail "the fool's mate is not in the record"
grep -q "Qh5xf7" rec.txt || fail "the scholar's mate is not in the record"

# "a232": every move also goes to the printer device, one line each, CR LF.
: > printer.txt
run_headless $'\n{busy}xga232modee2e4g8f6exit' --printer printer.txt
expect_code 0 "a232"
printf ' e2-e4\r\nNg8-f6\r\n' > expected
cmp -s printer.txt expected || { cat -A printer.txt >&2; fail "printer lines differ"; }

# Two-player mode: a command between moves leaves the same player to move, so the record
# holds the usual layout for the moves played.
run_headless $'rec2.txt\n{busy}xgmode+e2e4e7e5g1f3exit'
expect_code 0 "two-player record"
printf '  \r\n  \r\n[Event ""]\r\n[Site ""]\r\n[Date ""]\r\n[Round ""]\r\n[Result "?"]\r\n[White ""]\r\n[Black ""]\r\n  \r\n  1.   e2-e4     e7-e5\r\n  2.  Ng1-f3' > expected
cmp -s rec2.txt expected || { cat -A rec2.txt >&2; fail "two-player record differs"; }
exit 0
