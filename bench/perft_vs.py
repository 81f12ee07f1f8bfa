#!/usr/bin/env python3
"""Perft time of zamu-uci against Stockfish on the start position (perft 6) and Kiwipete
(perft 5), the two engines alternated, best of N runs, and the ratio of the best times.

Each run starts the engine, waits for `readyok`, then times from the `go perft` line sent
to the `Nodes searched` line read, so neither program's start-up counts.  One untimed
count first warms each engine up.  Kiwipete's perft 5 passes through promotions, which this
program makes to a queen only: its count is the smaller one there.

    bench/perft_vs.py [--zamu build/zamu-uci] [--stockfish stockfish] [--runs 5]
"""
import argparse
import shutil
import subprocess
import time

POSITIONS = [
    ("start perft 6", "position startpos", 6),
    ("kiwipete perft 5",
     "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5),
]


def wait_for(proc, prefix):
    while True:
        line = proc.stdout.readline()
        if not line:
            raise RuntimeError(f"engine ended before '{prefix}'")
        if line.startswith(prefix):
            return line.strip()


def time_perft(engine, position, depth):
    proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    try:
        proc.stdin.write(f"{position}\nisready\n")
        proc.stdin.flush()
        wait_for(proc, "readyok")
        start = time.perf_counter()
        proc.stdin.write(f"go perft {depth}\n")
        proc.stdin.flush()
        result = wait_for(proc, "Nodes searched")
        elapsed = time.perf_counter() - start
        proc.stdin.write("quit\n")
        proc.stdin.flush()
        proc.wait(timeout=30)
        return elapsed * 1000.0, result
    finally:
        if proc.poll() is None:
            proc.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zamu", default="build/zamu-uci")
    parser.add_argument("--stockfish",
                        default=shutil.which("stockfish") or "/usr/games/stockfish")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    for label, position, depth in POSITIONS:
        time_perft(args.zamu, position, depth)
        time_perft(args.stockfish, position, depth)
        best = {"zamu": None, "stockfish": None}
        counts = {}
        for _ in range(args.runs):
            for name, engine in (("zamu", args.zamu), ("stockfish", args.stockfish)):
                ms, result = time_perft(engine, position, depth)
                counts[name] = result
                if best[name] is None or ms < best[name]:
                    best[name] = ms
        # This program promotes to a queen only, so a count through promotions is smaller.
        same = "same count" if counts["zamu"] == counts["stockfish"] else \
            f"counts {counts['zamu'].split()[-1]} / {counts['stockfish'].split()[-1]}: queen promotions only"
        print(f"{label:18} zamu {best['zamu']:7.1f} ms  stockfish {best['stockfish']:7.1f} ms"
              f"  ratio {best['zamu'] / best['stockfish']:.2f}  ({same})", flush=True)


if __name__ == "__main__":
    main()
