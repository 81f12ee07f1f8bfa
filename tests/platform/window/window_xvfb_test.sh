#!/bin/bash
# The game in a real window on a virtual X display, driven as a user would with xdotool: the
# title ends at a click, two clicks on e2 and e4 play e2e4, F11 and Alt+Enter switch to full
# screen and back without reaching the game (d2, the full-screen keys, d4 still makes d2d4),
# and "exit" ends the run with the record complete and the report printed.  Then the X server
# is killed under a game that waits for a move: the game ends at once as a quit does.
#   window_xvfb_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb.sh"
missing=$(xvfb_missing_tool)
if [ -n "$missing" ]; then
    echo "skipped: $missing is not installed (make test installs it)"
    exit 77   # ctest's skip: a missing tool must not read as a pass
fi

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM
fail() {
    echo "FAIL: $*"
    echo "--- standard output:"; cat "$work/out.txt" 2>/dev/null
    echo "--- standard error:"; cat "$work/err.txt" 2>/dev/null
    echo "--- record:"; cat "$work/game.txt" 2>/dev/null
    exit 1
}

start_display() {
    xvfb_start "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.txt")"
}

start_game() {
    rm -f game.txt
    printf 'game.txt\n' | "$build/zamu" --scale 2 --seed 7 >out.txt 2>err.txt &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --name '^ZAMU 4$' 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window titled ZAMU 4"
}

# The game's end: at most 10 s, then its exit code in $code.
wait_for_end() {
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end $1"
    wait "$game_pid"
    code=$?
    game_pid=""
}

# In the sanitizer build: the desktop bus library that SDL starts keeps a buffer to the end.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$work" || exit 1
start_display
start_game

# The picture is at scale 2 in the window's corner: square (file, rank) has its centre at
# twice (55 file - 25, 470 - 55 rank).
click() {
    xdotool mousemove --window "$window" $((2 * (55 * $1 - 25))) $((2 * (470 - 55 * $2))) click 1
}
# Waits until the record file holds a text (the computer's reply is written with it).
wait_for_record() {
    for _ in $(seq 100); do grep -q -- "$1" game.txt 2>/dev/null && return 0; sleep 0.1; done
    fail "the record never showed '$1'"
}

# Keys and clicks wait in the window's queue in order; only the prompt drops what came before
# it, so the first move waits for the prompt.
xdotool mousemove --window "$window" 600 300 click 1   # the title: a click is a key
xdotool type --delay 20 "g"                            # "Game or Setup": play
sleep 0.8
click 5 2
click 5 4
wait_for_record "e2-e4  *[a-h][1-8]-[a-h][1-8]"
sleep 0.3
xdotool type --delay 20 "d2"
xdotool key F11
sleep 0.2
xdotool key alt+Return
sleep 0.2
xdotool key F11
sleep 0.2
xdotool type --delay 20 "d4"
wait_for_record "d2-d4  *[a-h][1-8]-[a-h][1-8]"
sleep 0.3
xdotool type --delay 20 "exit"

wait_for_end "after exit"
[ "$code" = 0 ] || fail "exit code $code"
grep -q "1\.   e2-e4" game.txt || fail "the clicks did not play e2e4"
grep -q "2\.   d2-d4" game.txt || fail "a full-screen key reached the game"
grep -q " 1 games were played." out.txt || fail "no closing report"
[ -s err.txt ] && fail "something on standard error"
echo "ok: e2e4 by two clicks, d2d4 around the full-screen keys, record and report complete"

# The console in the window, as the desktop entry starts the game: the record-file name is
# typed into the window (with a typing error taken back), the report waits for a key there,
# and nothing goes to the terminal.
rm -f game.txt
"$build/zamu" --console window --scale 2 --seed 7 </dev/null >out.txt 2>err.txt &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^ZAMU 4$' 2>/dev/null | head -1)
[ -n "$window" ] || fail "no window titled ZAMU 4 for the console"
sleep 0.3
xdotool type --delay 20 "gamf"
xdotool key BackSpace
xdotool type --delay 20 "e.txt"
xdotool key Return
xdotool type "xg"
sleep 0.8
xdotool type --delay 20 "e2e4"
wait_for_record "e2-e4  *[a-h][1-8]-[a-h][1-8]"
sleep 0.3
xdotool type --delay 20 "exit"
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the report in the window did not wait for its key"
xdotool key space
wait_for_end "after the report's key in the window"
[ "$code" = 0 ] || fail "exit code $code with the console in the window"
[ -s out.txt ] && fail "the console in the window wrote to the terminal"
[ -s err.txt ] && fail "something on standard error with the console in the window"
echo "ok: the console in the window"

# The display goes away while the game waits for the human's second move.
start_game
xdotool type "xg"
sleep 0.8
xdotool type --delay 20 "e2e4"
wait_for_record "e2-e4  *[a-h][1-8]-[a-h][1-8]"
sleep 0.3
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
wait_for_end "when the display went away"
[ "$code" = 0 ] || fail "exit code $code after the display went away"
grep -q "1\.   e2-e4  *[a-h]" game.txt || fail "the record lost its move"
grep -q "There were 1 interrupted games." out.txt || fail "no closing report after the display went away"
[ "$(cat err.txt)" = "zamu: the display went away" ] || fail "standard error: $(cat err.txt)"
echo "ok: losing the display ends the game as a quit"
