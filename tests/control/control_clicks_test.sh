#!/usr/bin/env bash
# The mouse through whole headless games: a click ends the title, answers "Game or Setup" (a game,
# as any key but s), the help pages and the end of a game; two clicks make a move; a click that
# means nothing at a wait (the status strip at the prompt) is dropped.
source "$(dirname "$0")/headless_common.sh"

square() { printf '{click %s}{click %s}' "$1" "$2"; }
script=$'rec.txt\n{busy}{click 320 200}'
script+="{click e2}"                                # "Game or Setup": a game
script+="?{click 1 1}{click 600 400}"             # both help pages
script+="mode{click 500 300}$(square f2 f3)"      # the strip beside the board is no square
script+="$(square e7 e5)$(square g2 g4)$(square d8 h4){click 100 100}"   # mate, then its key
script+="gexit"
run_headless "$script"
expect_code 0 "a game played with clicks"
expect_out "   Black made 1 checkmates."
grep -q "1\.   f2-f3     e7-e5" rec.txt || fail "the first moves are not in the record"
grep -q "2\.   g2-g4    Qd8-h4" rec.txt || fail "the mate is not in the record"

# A mouse-only player is not stuck at "Game or Setup": the click alone plays, and the keys after
# it are the game's (a dropped click would let the "e" answer and leave "2e4" to the entry).
run_headless $'rec.txt\n{busy}{click 320 200}{click 100 100}e2e4exit'
expect_code 0 "a click at Game or Setup"
grep -q "1\.   e2-e4" rec.txt || fail "the click at Game or Setup did not start a game"
exit 0
