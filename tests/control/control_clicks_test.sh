#!/usr/bin/env bash
# The mouse through whole headless games: a click ends the title, plays a game at the set-up
# question (as any key but S does) and answers the help pages and the end of a game; two clicks
# make a move; clicks that mean nothing at a wait (the status strip at the prompt) are dropped.
source "$(dirname "$0")/headless_common.sh"

square() { printf '{click %s}{click %s}' "$1" "$2"; }
script=$'rec.txt\n{busy}{click 320 200}'
script+="{click e2}"                                # a click at the set-up question plays a game
script+="?{click 1 1}{click 600 400}"             # both help pages
script+="mode{click 500 300}$(square f2 f3)"      # the strip beside the board is no square
script+="$(square e7 e5)$(square g2 g4)$(square d8 h4){click 100 100}"   # mate, then its key
script+="gexit"
run_headless "$script"
expect_code 0 "a game played with clicks"
expect_out "   Black made 1 checkmates."
grep -q "1\.   f2-f3     e7-e5" rec.txt || fail "the first moves are not in the record"
grep -q "2\.   g2-g4    Qd8-h4" rec.txt || fail "the mate is not in the record"
exit 0
