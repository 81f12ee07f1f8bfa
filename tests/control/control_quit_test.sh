#!/usr/bin/env bash
# SIGTERM and SIGHUP (the terminal closed) end a headless run as "exit" does: the closing
# report, a complete record file, exit code 0; also in the middle of a search.
source "$(dirname "$0")/headless_common.sh"

# Starts the game in the background on a key script; the process id is in $PID.
start_headless() {
    printf '%s' "$1" > input
    "$ZAMU" --headless --seed 7 < input > out 2> err &
    PID=$!
}

# finish_after_signal SIGNAL SECONDS
finish_after_signal() {
    sleep "$2"
    kill -0 "$PID" 2> /dev/null || { wait "$PID"; CODE=$?; fail "ended before the signal ($CODE)"; }
    kill -"$1" "$PID"
    wait "$PID"
    CODE=$?
}

# The computer answers e2e4 from the book, then the human's prompt waits for a key that
# comes 30 seconds later; the signal arrives during that wait. The game has reached White's
# second turn, so it counts, as an interrupted game.
for signal in TERM HUP; do
    start_headless $'rec.txt\n{busy}xge2e4{busy 30}x'
    finish_after_signal "$signal" 3
    expect_code 0 "SIG$signal at a prompt"
    expect_out " 1 games were played." "SIG$signal at a prompt"
    expect_out "   There were 1 interrupted games." "SIG$signal at a prompt"
    [ -s err ] && fail "unexpected standard error"
    # White's move and the book's reply share the last line, which Black's half ends.
    last=$(tail -n 1 rec.txt)
    [ "$(grep -o '[a-h][1-8][-x][a-h][1-8]' <<< "$last" | wc -l)" -eq 2 ] || fail "record: '$last'"
    [[ "$last" == *e2-e4* ]] || fail "White's move is missing from the record: '$last'"
    [ "$(tail -c 2 rec.txt | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "the last line is not ended"
done

# The computer thinks 60 seconds with the book off; the signal stops the search at once, so
# no move of it reaches the record.
start_headless $'rec.txt\n{busy}xgbookmove{busy 120}x'
finish_after_signal TERM 3
expect_code 0 "SIGTERM during a search"
expect_out " 0 games were played." "SIGTERM during a search"
grep -q '[a-h][1-8][-x][a-h][1-8]' rec.txt && fail "the interrupted search played a move"
exit 0
