#!/usr/bin/env bash
# Time to a fixed depth on the bench positions with 1, 2, 4 and 8 threads (or those given):
#   bash bench/threads.sh [BUILD_DIR] [DEPTH] [THREADS...]
# For each thread count: the time of each position's search (go depth, from go to bestmove),
# the total, its ratio to one thread, and whether every completed depth gave the one-thread
# best move, score and pv.  The machine should be otherwise idle: see `uptime`.
set -u
BUILD=${1:-build}
DEPTH=${2:-8}
shift 2 2>/dev/null || shift $#
COUNTS=("$@")
[ ${#COUNTS[@]} -eq 0 ] && COUNTS=(1 2 4 8)
UCI="$BUILD/zamu-uci"
[ -x "$UCI" ] || { echo "no $UCI: build first (make build)" >&2; exit 1; }

FENS=(
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9"
  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
  "r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PNBPN2/PBQ2PPP/R4RK1 b - - 0 11"
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
  "8/8/4k3/3p4/3P4/4K3/8/8 b - - 0 1"
  "2r3k1/5pp1/p3p2p/1p1rP3/3R4/P4N1P/1P3PP1/3R2K1 b - - 0 30"
  "8/1P3k2/8/3K4/8/8/5p2/8 w - - 0 60"
  "8/8/8/4k3/8/8/8/3QK3 w - - 0 50"
  "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

now_ms() { date +%s%3N; }

# One engine with N threads: every position in turn, one go at a time.  Leaves the info and
# bestmove lines (nodes and time cut off) in $WORK/lines.N and the times in $WORK/times.N.
run_threads() {
    local n=$1 line start
    coproc ENGINE { exec "$UCI"; }
    local to=${ENGINE[1]} from=${ENGINE[0]}
    printf 'uci\nsetoption name OwnBook value false\nsetoption name Threads value %s\nisready\n' "$n" >&"$to"
    while IFS= read -r line <&"$from"; do [ "$line" = readyok ] && break; done
    : > "$WORK/lines.$n"
    : > "$WORK/times.$n"
    for fen in "${FENS[@]}"; do
        printf 'position fen %s\n' "$fen" >&"$to"
        start=$(now_ms)
        printf 'go depth %s\n' "$DEPTH" >&"$to"
        while IFS= read -r line <&"$from"; do
            case "$line" in
                "info depth"*) sed -E 's/ nodes [0-9]+ time [0-9]+//' <<< "$line" >> "$WORK/lines.$n" ;;
                bestmove*) echo "$line" >> "$WORK/lines.$n"; break ;;
            esac
        done
        echo $(( $(now_ms) - start )) >> "$WORK/times.$n"
    done
    printf 'quit\n' >&"$to"
    wait "$ENGINE_PID" 2>/dev/null
}

echo "zamu-uci threads: go depth $DEPTH on ${#FENS[@]} bench positions; $(nproc) cores; load:$(uptime | sed 's/.*load average//')"
for n in "${COUNTS[@]}"; do run_threads "$n"; done

base=$(paste -sd+ "$WORK/times.${COUNTS[0]}" | bc)
printf '%-8s %10s %7s  %s   %s\n' threads "total ms" ratio "result" "per position (ms)"
for n in "${COUNTS[@]}"; do
    total=$(paste -sd+ "$WORK/times.$n" | bc)
    ratio=$(echo "scale=3; $total / $base" | bc)
    if cmp -s "$WORK/lines.${COUNTS[0]}" "$WORK/lines.$n"; then same="same"; else same="DIFFERENT"; fi
    printf '%-8s %10s %7s  %s   %s\n' "$n" "$total" "$ratio" "$same" "$(paste -sd' ' "$WORK/times.$n")"
done
for n in "${COUNTS[@]}"; do
    cmp -s "$WORK/lines.${COUNTS[0]}" "$WORK/lines.$n" || diff "$WORK/lines.${COUNTS[0]}" "$WORK/lines.$n" | head -10
done
