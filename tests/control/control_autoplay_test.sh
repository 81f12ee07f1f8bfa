#!/usr/bin/env bash
# Autoplay at level 0 with the sound off; a key stops it after about three seconds and the
# human takes over the side to move, whose "exit" ends the run with one interrupted game.
source "$(dirname "$0")/headless_common.sh"

run_headless $'rec.txt\n{busy}xg/beepauto{busy 3}xexit'
expect_code 0 "autoplay stopped by a key"
{ printf '%s' "$WELCOME"; report 1 0 0 0 1; } > expected
cmp -s out expected || { diff <(cat -A expected) <(cat -A out) >&2; fail "report differs"; }
moves=$(grep -o '[a-h][1-8][-x][a-h][1-8]' rec.txt | wc -l)
[ "$moves" -ge 4 ] || fail "autoplay played only $moves moves"
exit 0
