#!/bin/bash
# The engine in the page against the native engine on this machine: `zamu-uci bench` and the
# page's ?bench=RUNS in the system chromium, alternated ROUNDS times; the best of each and their
# ratio.  bash bench/web_bench.sh [ROUNDS=3] [RUNS=2]   (after `make build` and `make web`;
# ZAMU_WEB=DIR measures the page built in DIR instead of build-web/).  The page runs zamu.wasm,
# as chromium runs it (promise integration); ZAMU_FALLBACK=1 measures its Asyncify build,
# zamu-asyncify.wasm, as browsers without promise integration run it.  Every run of the page
# must search the nodes the native bench searches.  Each round loads the page afresh, so its
# first run also waits for the browser's optimising compiler (about 5% slower here); every run's
# figure is printed.
set -e
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-3}
RUNS=${2:-2}
BUILD="$SOURCE/build"
WEB=${ZAMU_WEB:-$SOURCE/build-web}   # another page build to measure
CHROMIUM=$(command -v chromium || command -v chromium-browser)
[ -x "$BUILD/zamu-uci" ] || { echo "no $BUILD/zamu-uci: run make build" >&2; exit 1; }
WASM=zamu.wasm
[ "$ZAMU_FALLBACK" = 1 ] && WASM=zamu-asyncify.wasm
[ -f "$WEB/$WASM" ] || { echo "no $WEB/$WASM: run make web" >&2; exit 1; }
[ -n "$CHROMIUM" ] || { echo "no chromium: run make web-deps" >&2; exit 1; }

# The browser driver's packages, as the browser test installs them.
NODE_DIR="$BUILD/browser-test"
mkdir -p "$NODE_DIR"
if ! cmp -s "$SOURCE/tests/platform/web/browser/package-lock.json" "$NODE_DIR/package-lock.json" ||
   [ ! -d "$NODE_DIR/node_modules" ]; then
    cp "$SOURCE/tests/platform/web/browser/package.json" "$SOURCE/tests/platform/web/browser/package-lock.json" "$NODE_DIR/"
    (cd "$NODE_DIR" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
fi

WORK=$(mktemp -d)
SERVERS=
trap '[ -n "$SERVERS" ] && kill $SERVERS 2>/dev/null; rm -rf "$WORK"' EXIT
source "$SOURCE/tests/support/web_server.sh"
web_serve "$WEB" "$WORK/server.log" || { echo "the web server did not start" >&2; exit 1; }
PORT=$SERVED

echo "the page runs $WASM"
best_native=0
best_page=0
for round in $(seq "$ROUNDS"); do
    "$BUILD/zamu-uci" bench > "$WORK/native"
    native=$(sed -n 's/^Nodes\/second: //p' "$WORK/native")
    nodes=$(sed -n 's/^Nodes searched: //p' "$WORK/native")
    ZAMU_URL="http://127.0.0.1:$PORT/?bench=$RUNS" ZAMU_CHROMIUM="$CHROMIUM" ZAMU_PROFILE="$WORK/profile$round" \
        ZAMU_FALLBACK="$ZAMU_FALLBACK" NODE_PATH="$NODE_DIR/node_modules" node "$SOURCE/bench/web_bench.js" > "$WORK/page"
    ran=$(sed -n 1p "$WORK/page")
    page=$(sed -n 3p "$WORK/page")
    [ "$ran" = "$WASM" ] || { echo "the page ran ${ran:-no WebAssembly}, not $WASM" >&2; exit 1; }
    searched_runs=$(sed -n 2p "$WORK/page")
    [ "$(echo $searched_runs | wc -w)" = "$RUNS" ] || { echo "the page ran $RUNS benches, and wrote: $searched_runs" >&2; exit 1; }
    for searched in $searched_runs; do
        [ "$searched" = "$nodes" ] || { echo "the page searched $searched nodes, natively $nodes" >&2; exit 1; }
    done
    echo "round $round: native $native, page $page (Nodes searched: $nodes)"
    [ "$native" -gt "$best_native" ] && best_native=$native
    for rate in $page; do [ "$rate" -gt "$best_page" ] && best_page=$rate; done
done
echo "best native $best_native Nodes/second, best page ($WASM) $best_page Nodes/second"
awk -v p="$best_page" -v n="$best_native" -v w="$WASM" 'BEGIN { printf "page (%s) / native = %.3f\n", w, p / n }'
