#!/usr/bin/env bash
# zamu-uci as a GUI sees it: bash uci_session_test.sh BUILD_DIR SOURCE_DIR
# A scripted session through a pipe pair (answers and their order), bad input, perft, a
# stopped infinite search, quit and end of input, bench, and xboard through polyglot.
set -u
UCI="$(cd "$1" && pwd)/zamu-uci"
WORK=$(mktemp -d)
UCI_PID=""
cleanup() {
    [ -n "$UCI_PID" ] && kill "$UCI_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/log" ] && { echo "--- session (last lines):" >&2; tail -40 "$WORK/log" >&2; }
    [ -s "$WORK/err" ] && { echo "--- standard error:" >&2; head -40 "$WORK/err" >&2; }
    exit 1
}

start_engine() {
    coproc ENGINE { exec "$UCI" 2>"$WORK/err"; }
    # bash unsets the coprocess's own ENGINE_PID when it ends, so the PID is kept apart
    UCI_PID=$ENGINE_PID
    exec {TO_ENGINE}>&"${ENGINE[1]}" {FROM_ENGINE}<&"${ENGINE[0]}"
}

send() {
    printf '%s\n' "$1" >&"$TO_ENGINE" || fail "the engine no longer reads ('$1')"
    echo "> ${1:0:100}" >> "$WORK/log"
}

# Reads answer lines until one starts with $1 (within $2 seconds, default 60); the lines read
# are left in LINES.
expect() {
    local limit=$((SECONDS + ${2:-60})) line
    LINES=()
    while ((SECONDS < limit)); do
        if IFS= read -r -t 1 line <&"$FROM_ENGINE"; then
            echo "< $line" >> "$WORK/log"
            LINES+=("$line")
            [[ "$line" == "$1"* ]] && return 0
        elif ! kill -0 "$UCI_PID" 2>/dev/null; then
            fail "the engine ended while '$1' was awaited"
        fi
    done
    fail "no line starting with '$1'"
}

# Fails unless LINES holds a line starting with $1.
expect_seen() {
    local line
    for line in "${LINES[@]}"; do [[ "$line" == "$1"* ]] && return 0; done
    fail "no line starting with '$1' before '${LINES[-1]}'"
}

[ -x "$UCI" ] || fail "no engine at $UCI"

# ---- identity, options, synchronisation --------------------------------------------------
start_engine
send "uci"
expect "uciok" 10
[ "${LINES[0]}" = "id name ZAMU 4" ] || fail "first answer to uci: '${LINES[0]}'"
[[ "${LINES[1]}" == "id author "* ]] || fail "second answer to uci: '${LINES[1]}'"
expect_seen "option name OwnBook type check default true"
for ((i = 2; i < ${#LINES[@]} - 1; i++)); do
    [[ "${LINES[i]}" == "option name "* ]] || fail "between id and uciok: '${LINES[i]}'"
done
send "setoption name OwnBook value false"
send "isready"
expect "readyok" 10
[ "${#LINES[@]}" -eq 1 ] || fail "setoption answered: '${LINES[0]}'"

# ---- bad input: an info string each, the engine goes on ----------------------------------
send "hello world"
expect "info string " 10
printf '\001\377\376 go \033[2J\n' >&"$TO_ENGINE"
expect "info string " 10
head -c 2500000 /dev/zero | tr '\0' 'a' >&"$TO_ENGINE"
printf '\n' >&"$TO_ENGINE"
expect "info string " 30
send "position fen rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
expect "info string " 10
send "position startpos moves e2e4 e7e5 e1e3"
expect "info string " 10
send "ucinewgame"
send "isready"
expect "readyok" 10
[ "${#LINES[@]}" -eq 1 ] || fail "ucinewgame answered: '${LINES[0]}'"

# ---- perft --------------------------------------------------------------------------------
send "position startpos"
send "go perft 5"
expect "Nodes searched: " 240
[ "${LINES[-1]}" = "Nodes searched: 4865609" ] || fail "perft 5: '${LINES[-1]}'"
[ "${#LINES[@]}" -eq 22 ] || fail "perft 5 divide has ${#LINES[@]} lines, not 20 + 2"
[ "${LINES[-2]}" = "" ] || fail "no empty line before the total"
[[ "${LINES[0]}" =~ ^[a-h][1-8][a-h][1-8]:\ [0-9]+$ ]] || fail "divide line: '${LINES[0]}'"
# A count that would never end: isready is answered during it, stop ends it without a total.
send "go perft 30"
send "isready"
expect "readyok" 10
send "stop"
expect "info string perft stopped" 10
[[ "${LINES[*]}" != *"Nodes searched"* ]] || fail "a stopped perft gave a total"
send "go perft 2"
expect "Nodes searched: " 10
[ "${LINES[-1]}" = "Nodes searched: 400" ] || fail "perft 2 after a stopped one: '${LINES[-1]}'"

# ---- searches -----------------------------------------------------------------------------
send "position startpos moves e2e4 e7e5 g1f3"
send "go depth 3"
expect "bestmove " 60
expect_seen "info depth 3 score cp "
[[ "${LINES[-1]}" =~ ^bestmove\ [a-h][1-8][a-h][1-8]$ ]] || fail "bestmove line: '${LINES[-1]}'"

send "go infinite"
expect "info depth 1 " 60
send "isready"
expect "readyok" 10
[[ "${LINES[*]}" != *bestmove* ]] || fail "go infinite sent bestmove before stop"
send "stop"
expect "bestmove " 10

for _ in 1 2 3; do
    send "go movetime 100"
    expect "bestmove " 10
done
send "position startpos moves d2d4 d7d5"
send "go wtime 1000 btime 1000 winc 10 binc 10"
expect "bestmove " 10
send "position fen 7k/8/8/8/8/8/1r6/K7 w - - 0 1"
send "go wtime 60000 btime 60000"
expect "bestmove " 10
[ "${LINES[-1]}" = "bestmove a1b2" ] || fail "the one legal move: '${LINES[-1]}'"
send "position startpos moves f2f3 e7e5 g2g4 d8h4"
send "go movetime 500"
expect "bestmove " 10
[ "${LINES[-1]}" = "bestmove 0000" ] || fail "a mated side: '${LINES[-1]}'"
expect_seen "info string no legal move"

# ---- quit ---------------------------------------------------------------------------------
send "position startpos"
send "go infinite"
expect "info depth 1 " 60
send "quit"
expect "bestmove " 10
wait "$UCI_PID"
code=$?
UCI_PID=""
[ "$code" -eq 0 ] || fail "exit code $code after quit"

# ---- end of input, empty input, garbage ------------------------------------------------------
printf 'uci\nisready\n' | "$UCI" > "$WORK/out" 2> "$WORK/err" || fail "exit code $? at end of input"
grep -qx "readyok" "$WORK/out" || fail "no readyok before the end of input"
"$UCI" < /dev/null > "$WORK/out" 2> "$WORK/err" || fail "exit code $? on empty input"
[ ! -s "$WORK/out" ] || fail "output on empty input: $(head -3 "$WORK/out")"
for ending in 'go perft 20\n' 'go perft 100\nquit\n'; do
    printf "$ending" | timeout 10 "$UCI" > "$WORK/out" 2> "$WORK/err" || fail "exit code $? after '$ending'"
    grep -qx "info string perft stopped" "$WORK/out" || fail "'$ending': $(head -3 "$WORK/out")"
done
RANDOM=7
for ((i = 0; i < 4000; i++)); do printf "\\$(printf '%03o' $((RANDOM % 256)))"; done > "$WORK/garbage"
timeout 60 "$UCI" < "$WORK/garbage" > "$WORK/out" 2> "$WORK/err" || fail "exit code $? on binary garbage"

# ---- bench ----------------------------------------------------------------------------------
timeout 240 "$UCI" bench > "$WORK/out" 2> "$WORK/err" || fail "exit code $? from bench"
tail -n 2 "$WORK/out" | head -n 1 | grep -qE '^Nodes searched: [0-9]+$' || fail "bench: $(tail -n 2 "$WORK/out")"
tail -n 1 "$WORK/out" | grep -qE '^Nodes/second: [0-9]+$' || fail "bench: $(tail -n 1 "$WORK/out")"
first=$(tail -n 2 "$WORK/out" | head -n 1)
printf 'bench\nquit\n' | timeout 240 "$UCI" > "$WORK/out2" 2> "$WORK/err" || fail "exit code $? from the bench command"
[ "$(tail -n 2 "$WORK/out2" | head -n 1)" = "$first" ] || fail "bench is not the same on every run"

# ---- xboard through polyglot, as the README shows it ----------------------------------------------
POLYGLOT=$(command -v polyglot || ls /usr/games/polyglot 2>/dev/null)
if [ -n "$POLYGLOT" ]; then
    { printf 'xboard\nprotover 2\n'; sleep 1; printf 'new\nst 1\nusermove e2e4\n'; sleep 4; printf 'quit\n'; } |
        (cd "$WORK" && timeout 30 "$POLYGLOT" -noini -ec "$UCI") > "$WORK/out" 2> "$WORK/err" ||
        fail "polyglot ended with code $?"
    grep -q '^feature myname="ZAMU 4"' "$WORK/out" || fail "polyglot does not name the engine"
    grep -qE '^move [a-h][1-8][a-h][1-8]' "$WORK/out" || fail "no move through polyglot: $(tail -5 "$WORK/out")"
fi
echo "uci session: all checks passed"
