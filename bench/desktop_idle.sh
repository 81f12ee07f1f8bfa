#!/bin/bash
# What the window program spends while it waits, under a virtual X display (Xvfb): processor
# time of all its threads over 5 s at the title animation, the "Game or Setup" question, the
# move prompt, a help page and the end-of-game wait, in % of one core (targets: under 10 at the
# title, under 2 at the others).  Then, when zamu-bench is built, the search in the window
# against headless (BM_WindowOverHeadless: ratio of positions per second, target 0.99 or more).
#
#   bench/desktop_idle.sh [ZAMU [ZAMU_BENCH]]     (defaults: build/zamu, build/zamu-bench)
set -u
zamu=$(realpath "${1:-build/zamu}")
bench=${2:-$(dirname "$zamu")/zamu-bench}
seconds=5
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"
missing=$(xvfb_missing_tool)
[ -z "$missing" ] || { echo "needs $missing (apt-get install xvfb xdotool)"; exit 1; }

xvfb_session_begin

xvfb_start "$work" || { echo "Xvfb did not start: $(cat "$work/xvfb.txt")"; exit 1; }

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of every thread of the game, in clock ticks.
ticks() {
    local total=0 t
    for t in /proc/"$game_pid"/task/*/stat; do
        total=$((total + $(sed 's/^.*) //' "$t" | awk '{print $12 + $13}')))
    done
    echo "$total"
}
measure() {
    local before after threads
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    threads=$(ls /proc/"$game_pid"/task | wc -l)
    awk -v d=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v name="$1" -v n="$threads" \
        'BEGIN { printf "%-28s %6.2f %% of a core  (%d threads)\n", name, 100 * d / hz / s, n }'
}

cd "$work" || exit 1
printf '\n' | "$zamu" --seed 3 >/dev/null 2>&1 &
game_pid=$!
window=$(timeout 10 xdotool search --sync --name '^ZAMU' 2>/dev/null | head -1)
[ -n "$window" ] || { echo "no window"; exit 1; }
sleep 1
measure "title animation"
xdotool key x; sleep 1
measure "\"Game or Setup\" question"
xdotool key g; sleep 1
measure "move prompt"
xdotool type "?"; sleep 1
measure "help page"
xdotool key x; sleep 0.3; xdotool key x; sleep 0.5
# Two players, the fool's mate: the end-of-game wait.
for entry in mode f2f3 e7e5 g2g4 d8h4; do xdotool type --delay 30 "$entry"; sleep 0.7; done
sleep 1
measure "end-of-game wait"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""

if [ -x "$bench" ]; then
    "$bench" --benchmark_filter=WindowOverHeadless 2>/dev/null | grep WindowOverHeadless
fi
