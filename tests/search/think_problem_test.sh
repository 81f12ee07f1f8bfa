#!/usr/bin/env bash
# A mate-in-2 problem set up and handed to the computer at Level 0: the problem has no time
# limit, so no Level rule cuts it short, and the quiet key Kf7 (found only by the normal phase
# at depth 3) is played, then the mate.
source "$(dirname "$0")/../control/headless_common.sh"

# 7k/8/5K2/pppp4/8/8/8/R7, square by square from a8 to h1; "." empties a square.
board='.......k'
board+='........'
board+='.....K..'
board+='pppp....'
board+='........................'   # ranks 4 to 2
board+='R.......'
script=$'rec.txt\n{busy}x'
script+="s${board}WY-{enter}"    # set up, White begins, a mate in 3 lowered to 2
script+="/move"                  # Level 0; the computer takes White
script+="d5d4"                   # Black's reply; the computer mates
script+="kgexit"
run_headless "$script"
expect_code 0 "problem solved, then exit"
tr -d '\r' < rec.txt > record
grep -qx '  1.  Kf6-f7     d5-d4' record || fail "the key Kf7 is not the first move: $(tail -2 record)"
grep -qx '  2.  Ra1-h1' record || fail "the mate Rh1 is not played: $(tail -1 record)"
expect_out "   White made 1 checkmates."
