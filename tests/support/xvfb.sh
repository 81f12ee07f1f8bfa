# A virtual X display (Xvfb) for the scripts that run the window, sourced by
# tests/platform/window/window_xvfb_test.sh and bench/desktop_idle.sh.

# The first of the tools that drive a window under Xvfb that is not installed ("" if none is).
xvfb_missing_tool() {
    local tool
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "$tool"; return; }
    done
}

# xvfb_start DIR: a 1280x1024 display in 24-bit colour.  Xvfb picks a display nobody uses and
# says which, so two runs never meet on one display.  Sets xvfb_pid (the caller ends it) and
# exports DISPLAY; returns 1 when the server is not up within 5 s, with its complaint in
# DIR/xvfb.txt.
xvfb_start() {
    local dir=$1
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.txt" &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || return 1
    export DISPLAY=":$(head -1 "$dir/display")"
}

# xvfb_session_begin: a work folder ($work) and the clean-up at the end of the script, also when
# it is interrupted: the game ($game_pid, when set) and the X server ($xvfb_pid) are ended and
# the folder removed.
xvfb_session_begin() {
    work=$(mktemp -d)
    xvfb_pid=""
    game_pid=""
    trap xvfb_session_end EXIT
    trap "exit 1" INT TERM
}
xvfb_session_end() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
