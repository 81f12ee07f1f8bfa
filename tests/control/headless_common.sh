# Shared by the control folder's whole-program tests: bash SCRIPT BUILD_DIR SOURCE_DIR.
ZAMU="$1/zamu"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

fail() {
    echo "FAIL: $*" >&2
    for f in out err; do
        [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" | head -60 >&2; }
    done
    exit 1
}

# Runs the headless game on a key script (the first line answers the record-file prompt);
# leaves standard output in ./out, standard error in ./err and the exit code in $CODE.
run_headless() {
    printf '%s' "$1" > input
    shift
    "$ZAMU" --headless --seed 7 "$@" < input > out 2> err
    CODE=$?
}

expect_code() {
    [ "$CODE" -eq "$1" ] || fail "exit code $CODE, expected $1 ($2)"
}

expect_out() {
    grep -qxF -- "$1" out || fail "no line '$1' on standard output ($2)"
}

# The welcome up to the prompt, as written to a pipe (no colours, no clearing).
WELCOME=$'\n\n                           WELCOME TO PLAY ZAMU CHESS!\n\n\n\n\n          Give filename for saving the played games.\n\n          (None, if you don\'t want to save them.)\n\n\n          Name is >'

# The closing report for the four counters and the interrupted games.
report() {
    printf '%s\n' \
        "                  ZAMU 4 version 031198 THANKS YOU FOR PLAYING!" "" \
        "                  ZAMU is a chess program in the old style." "" \
        "  Questions and reports: see the README" "" "  The ZAMU authors" "" \
        "  Get the latest version from the project's home (see the README)" "" "" \
        " $1 games were played." "" \
        "   White made $2 checkmates." "   Black made $3 checkmates." \
        "   There were $4 stalemates." "   There were $5 interrupted games." ""
}
