#!/usr/bin/env bash
# Nothing loses a game of the PGN file: two runs on one file at once, a file cut and written by
# another program during a game, kills at random moments, a full disk, a file without a final
# line end.  After each, chess.js and pgn-extract read every game of the file.
source "$(dirname "$0")/headless_common.sh"
BUILD=$(cd "$1" && pwd)
SOURCE=$2
source "$SOURCE/tests/control/pgn_common.sh"

# Random autoplay for some seconds: many games, many rewrites.
autoplay() {   # SEED SECONDS PGN RECORD
    printf '%s\n{busy}x/beeprandauto{busy %s}xexit' "$4" "$2" > "input$1"
    "$ZAMU" --headless --seed "$1" --pgn "$3" < "input$1" > "out$1" 2> "err$1"
}

# ---- Two runs on one file at once: every game of both, each whole, once.
printf '[Event "kept"]\n[Result "*"]\n\n1. e4 *\n\n' > shared.pgn
cp shared.pgn shared.before
autoplay 1 3 shared.pgn one.txt &
autoplay 2 3 shared.pgn two.txt &
wait
for seed in 1 2; do [ -s "err$seed" ] && { cat "err$seed" >&2; fail "run $seed wrote to standard error"; }; done
cmp -s shared.before <(head -c "$(stat -c %s shared.before)" shared.pgn) || fail "the earlier game changed"
expected=$(( 1 + $(grep -c '^\[Event ""\]' one.txt) + $(grep -c '^\[Event ""\]' two.txt) ))
[ "$(games_in shared.pgn)" -eq "$expected" ] || fail "$(games_in shared.pgn) games in the file, the runs played $((expected - 1))"
replay shared.pgn
pgn_extract_clean shared.pgn
ls -A | grep -q '\.zamu-' && fail "a copy was left beside the file"

# ---- Another program cuts the file and writes its own game while ours waits for a move.
printf '[Event "earlier"]\n[Result "*"]\n\n1. d4 *\n\n' > cut.pgn
printf 'cut.txt\n{busy}xgmodee2e4e7e5{busy 3}g1f3exit' > input
"$ZAMU" --headless --seed 7 --pgn cut.pgn < input > out 2> err &
pid=$!
sleep 1.5
other=$'[Event "other"]\n[Result "*"]\n\n1. c4 *'   # and no final line end
printf '%s' "$other" > cut.pgn
wait "$pid" || fail "the run with the file cut under it"
[ -s err ] && fail "a file changed by another program is no problem to report"
tr -d '\000' < cut.pgn | cmp -s - cut.pgn || fail "NUL bytes in the file"
[ "$(head -c ${#other} cut.pgn)" = "$other" ] || fail "the other program's game was written over"
[ "$(games_in cut.pgn)" -eq 2 ] || fail "not the other game and ours"
grep -qx '1. e4 e5 2. Nf3 \*' cut.pgn || fail "our game is not whole"
replay cut.pgn
pgn_extract_clean cut.pgn

# ---- Kills at random moments: every earlier game byte for byte, the file readable.
: > killed.pgn
for round in $(seq 1 12); do
    cp killed.pgn killed.before
    printf 'k.txt\n{busy}x/beeprandauto{busy 9}xexit' > input
    "$ZAMU" --headless --seed "$round" --pgn killed.pgn < input > /dev/null 2>&1 &
    pid=$!
    sleep "0.$(( RANDOM % 9 + 1 ))$(( RANDOM % 10 ))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    cmp -s killed.before <(head -c "$(stat -c %s killed.before)" killed.pgn) ||
        fail "kill $round changed an earlier game"
    replay killed.pgn
done
pgn_extract_clean killed.pgn

# ---- The program killed as it enters each system call of a PGN change (strace injects the
# signal): the earlier games byte for byte and the game in one of its versions.  The earlier
# games end where the game's first version just fits before a page ends: its second version
# and its last (the result tag changes with the mate) are copies renamed over the file, the
# moves between them single writes.
command -v strace > /dev/null || fail "strace is not installed (make deps installs it)"
if ! strace -o /dev/null true 2> strace.err; then
    echo "skipped the killed system calls: strace cannot trace here: $(cat strace.err)"
else
    header=$(printf '[Event "ZAMU game"]\n[Site "%s"]\n[Date "2027.01.01"]\n[Round "1"]\n[White "Human"]\n[Black "Human"]\n[Result "*"]\n\nx' "$(hostname)")
    printf '[Event "earlier"]\n[Result "*"]\n\n1. e4 *\n' > earlier.pgn
    head -c $((2 * 4096 - (${#header} - 1) - 12 - $(stat -c %s earlier.pgn))) /dev/zero | tr '\0' '\n' >> earlier.pgn
    mate=$'inject.txt\n{busy}xgmodee2e4e7e5f1c4b8c6d1h5g8f6h5f7{enter}gexit'
    for call in pwrite64:1 pwrite64:3 pwrite64:6 copy_file_range:1 copy_file_range:2 rename:1 rename:2; do
        cp earlier.pgn injected.pgn
        rm -f inject.txt inject.txt~   # so that the only renames are the PGN file's
        printf '%s' "$mate" > input
        strace -f -o /dev/null -e trace=none -e inject="${call%%:*}:signal=KILL:when=${call##*:}" \
            "$ZAMU" --headless --seed 7 --pgn injected.pgn < input > /dev/null 2>&1
        cmp -s earlier.pgn <(head -c "$(stat -c %s earlier.pgn)" injected.pgn) || fail "killed at $call: an earlier game changed"
        [ "$(games_in injected.pgn)" -le 2 ] || fail "killed at $call: more than one copy of the game"
        replay injected.pgn
        rm -f .injected.pgn.zamu-*
    done
    cp earlier.pgn injected.pgn
    printf '%s' "$mate" > input
    "$ZAMU" --headless --seed 7 --pgn injected.pgn < input > /dev/null 2>&1 || fail "the game that is killed above"
    grep -q ' 4\. Qxf7# 1-0$' injected.pgn || fail "the game that is killed above does not end in mate"
fi

# ---- A full disk: the last complete version, one line, and the run goes on (root: tmpfs).
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped the full-disk case: mounting a small tmpfs needs root"
else
    mkdir small
    if ! mount -t tmpfs -o size=64k tmpfs small 2> mount.err; then
        echo "skipped the full-disk case: $(cat mount.err)"
    else
        trap 'umount "$WORK/small" 2>/dev/null; rm -rf "$WORK"' EXIT
        # 16 pages: 7 of filler, 8 of earlier games whose last page ends 40 bytes after the
        # game's first version, one free.  The game fills that page, and writing it on needs a
        # new copy of the file, for which there is no room.
        head -c $((7 * 4096)) /dev/zero > small/filler
        printf '[Event "earlier"]\n[Result "*"]\n\n1. e4 *\n' > small/full.pgn
        first=$(printf '[Event "ZAMU game"]\n[Site "%s"]\n[Date "2027.01.01"]\n[Round "1"]\n[White "ZAMU 4"]\n[Black "ZAMU 4"]\n[Result "*"]\n\n1. a3 *\n\nx' "$(hostname)")
        head -c $((8 * 4096 - (${#first} - 1) - 40 - $(stat -c %s small/full.pgn))) /dev/zero | tr '\0' '\n' >> small/full.pgn
        cp small/full.pgn full.before
        autoplay 3 4 small/full.pgn full.txt
        [ "$(wc -l < err3)" -eq 1 ] || { cat err3 >&2; fail "not one line for the full disk"; }
        grep -q '^zamu: PGN file small/full.pgn: .*No space left on device$' err3 || fail "the full-disk line: $(cat err3)"
        cmp -s full.before <(head -c "$(stat -c %s full.before)" small/full.pgn) || fail "the full disk changed an earlier game"
        [ "$(games_in small/full.pgn)" -eq 2 ] || fail "the game before the disk filled is not there"
        grep -qxF ' 1 games were played.' out3 || fail "the run did not go on after the disk filled"
        replay small/full.pgn
        pgn_extract_clean small/full.pgn
        ls -A small | grep -q '\.zamu-' && fail "a copy was left on the full disk"
        umount small
    fi
fi
exit 0
