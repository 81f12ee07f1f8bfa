#!/bin/bash
# The game in a real window on a virtual X display, driven as a user would with xdotool: the
# window's icon is the installed icons' knight, the title ends at a click and so does "Game or
# Setup" (a game), two clicks on e2 and e4 play e2e4, F11 and Alt+Enter switch to full screen
# and back without reaching the game (d2, the full-screen keys, d4 still makes d2d4), and "exit"
# ends the run with the record complete and the report printed.  Every way the window goes away
# under a game that waits for a move ends it as a quit (record complete, report, exit 0): the
# window destroyed by another program, SIGHUP, the X server killed.  With the console in the
# window, a bad record name is said in the window too and the game goes on after a key.
#   window_xvfb_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb.sh"
missing=$(xvfb_missing_tool)
for tool in xprop python3; do   # the icon's check
    [ -z "$missing" ] && ! command -v "$tool" >/dev/null && missing=$tool
done
if [ -n "$missing" ]; then
    echo "skipped: $missing is not installed (make test installs it)"
    exit 77   # ctest's skip: a missing tool must not read as a pass
fi

xvfb_session_begin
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

# The window's icon (_NET_WM_ICON: width, height, then ARGB pixels) is the installed 64-pixel
# icon, pixel for pixel (the PNG's palette and transparency as ARGB; clear is 0).
icon_png="$build/icons/zamu-64.png"
[ -s "$icon_png" ] || { "$build/zamu-icon" 64 "$work/icon-64.png"; icon_png="$work/icon-64.png"; }
xprop -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON >icon.txt 2>&1 ||
    fail "xprop could not read the window's icon: $(cat icon.txt)"
python3 - "$icon_png" icon.txt >icon_check.txt 2>&1 <<'PYTHON' || fail "window icon: $(cat icon_check.txt)"
import struct, sys, zlib

def png_argb(path):
    """The pixels of an 8-bit palette PNG as ARGB values (0 where fully transparent)."""
    data = open(path, 'rb').read()
    pos, idat, palette, alpha = 8, b'', [], []
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour == 3, 'not an 8-bit palette picture'
        elif kind == b'PLTE':
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b'tRNS':
            alpha = list(body)
        elif kind == b'IDAT':
            idat += body
    raw, pixels, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):   # the PNG row filters undone
            a, b, c = (row[x - 1] if x else 0), previous[x], (previous[x - 1] if x else 0)
            if kind == 1: row[x] = (row[x] + a) & 255
            elif kind == 2: row[x] = (row[x] + b) & 255
            elif kind == 3: row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        for index in row:
            opacity = alpha[index] if index < len(alpha) else 255
            r, g, b = palette[index]
            pixels.append(0 if opacity == 0 else opacity << 24 | r << 16 | g << 8 | b)
    return width, height, pixels

width, height, expected = png_argb(sys.argv[1])
text = open(sys.argv[2]).read()
if '=' not in text:
    sys.exit('no _NET_WM_ICON on the window: ' + text.strip())
values = [int(v) for v in text.split('=', 1)[1].replace(',', ' ').split()]
if values[:2] != [width, height]:
    sys.exit(f'{values[0]}x{values[1]}, the installed icon is {width}x{height}')
if values[2:2 + width * height] != expected:
    sys.exit('its pixels differ from the installed icon')
PYTHON
echo "ok: the window's icon is the installed knight"

# Keys and clicks wait in the window's queue in order; only the prompt drops what came before
# it, so the first move waits for the prompt.  A click means a key only where the program
# waits for one, so the second click waits for "Game or Setup".
xdotool mousemove --window "$window" 600 300 click 1   # the title: a click is a key
sleep 0.5
xdotool mousemove --window "$window" 300 200 click 1   # "Game or Setup": a click plays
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
grep -q "1\.   e2-e4" game.txt || fail "the clicks did not answer Game or Setup and play e2e4"
grep -q "2\.   d2-d4" game.txt || fail "a full-screen key reached the game"
grep -q " 1 games were played." out.txt || fail "no closing report"
[ -s err.txt ] && fail "something on standard error"
echo "ok: e2e4 by two clicks, d2d4 around the full-screen keys, record and report complete"

# The game with its console in the window, as the desktop entry starts it; sets game_pid and
# window.
start_console_window() {
    "$build/zamu" --console window --scale 2 --seed 7 </dev/null >out.txt 2>err.txt &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --name '^ZAMU 4$' 2>/dev/null | head -1)
    [ -n "$window" ] || fail "no window titled ZAMU 4 for the console"
}

# The console in the window, as the desktop entry starts the game: the record-file name is
# typed into the window (with a typing error taken back), the report waits for a key there,
# and nothing goes to the terminal.
rm -f game.txt
start_console_window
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
xdotool mousemove --window "$window" 300 300 click 1   # a click is the report's last key
wait_for_end "after a click at the report in the window"
[ "$code" = 0 ] || fail "exit code $code with the console in the window"
[ -s out.txt ] && fail "the console in the window wrote to the terminal"
[ -s err.txt ] && fail "something on standard error with the console in the window"
echo "ok: the console in the window"

# A record name that cannot be created, typed into the window's console: the reason is said in
# the window as on standard error, and stays there until a key; then the title and a game.
start_console_window
sleep 0.3
xdotool type --delay 20 "no/such/folder/game.txt"
xdotool key Return
sleep 0.5
[ "$(cat err.txt)" = "zamu: record file no/such/folder/game.txt: No such file or directory" ] ||
    fail "standard error after a bad record name: $(cat err.txt)"
xdotool key space    # the line's key
sleep 0.5
xdotool type "xg"
sleep 0.8
xdotool type --delay 20 "exit"
sleep 0.5
xdotool key space    # the report's key
wait_for_end "after a bad record name in the window"
[ "$code" = 0 ] || fail "exit code $code after a bad record name in the window"
echo "ok: a bad record name in the window's console"

# The window goes away under a game that waits for the human's second move: destroyed by
# another program, or the terminal closed (SIGHUP).  Either is a quit as the close is.
play_first_move() {
    start_game
    xdotool type "xg"
    sleep 0.8
    xdotool type --delay 20 "e2e4"
    wait_for_record "e2-e4  *[a-h][1-8]-[a-h][1-8]"
    sleep 0.3
}
expect_quit_report() {   # what ended the game
    [ "$code" = 0 ] || fail "exit code $code after $1"
    grep -q "1\.   e2-e4  *[a-h]" game.txt || fail "the record lost its move after $1"
    [ "$(tail -c 2 game.txt | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "the record's last line is not ended after $1"
    grep -q "There were 1 interrupted games." out.txt || fail "no closing report after $1"
    [ -s err.txt ] && fail "standard error after $1"
    echo "ok: $1 ends the game as a quit"
}
play_first_move
xdotool windowclose "$window" 2>/dev/null
wait_for_end "when the window was destroyed"
expect_quit_report "the window destroyed (xdotool windowclose)"
play_first_move
kill -HUP "$game_pid"
wait_for_end "after SIGHUP"
expect_quit_report "SIGHUP"

# The display goes away while the game waits for the human's second move.
play_first_move
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
wait_for_end "when the display went away"
[ "$code" = 0 ] || fail "exit code $code after the display went away"
grep -q "1\.   e2-e4  *[a-h]" game.txt || fail "the record lost its move"
grep -q "There were 1 interrupted games." out.txt || fail "no closing report after the display went away"
[ "$(cat err.txt)" = "zamu: the display went away" ] || fail "standard error: $(cat err.txt)"
echo "ok: losing the display ends the game as a quit"
