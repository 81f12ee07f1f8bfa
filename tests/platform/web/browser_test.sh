# The web page in the system chromium against the native headless program:
# bash browser_test.sh BUILD_DIR SOURCE_DIR.  Builds build-web/ in the source folder (as
# `make web` does) when it is not up to date, and runs once: with the Release build folder, not
# with the sanitizer build (exit code 77 is ctest's skip).
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
SKIP=77

if grep -q '^ZAMU_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
    echo "skipped: the browser test runs with the Release build only"
    exit $SKIP
fi
CHROMIUM=$(command -v chromium || command -v chromium-browser)
for tool in emcmake node npm python3; do
    command -v $tool >/dev/null || { echo "skipped: $tool is missing (make test installs it)"; exit $SKIP; }
done
[ -n "$CHROMIUM" ] || { echo "skipped: chromium is missing (make test installs it)"; exit $SKIP; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

WORK=$(mktemp -d)
SERVER=
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The page, built as make web builds it (emcc needs Debian's JavaScript modules).
export NODE_PATH=/usr/share/nodejs
WEB="$SOURCE/build-web"
if [ ! -f "$WEB/CMakeCache.txt" ]; then
    emcmake cmake -S "$SOURCE" -B "$WEB" -DCMAKE_BUILD_TYPE=Release > "$WORK/web.log" 2>&1 ||
        { cat "$WORK/web.log"; fail "cannot configure build-web"; }
fi
cmake --build "$WEB" -j 2 > "$WORK/web.log" 2>&1 || { cat "$WORK/web.log"; fail "cannot build build-web"; }

# The browser driver's packages, from the committed lock file, in the build folder.
NODE_DIR="$BUILD/browser-test"
mkdir -p "$NODE_DIR"
if ! cmp -s "$SOURCE/tests/platform/web/browser/package-lock.json" "$NODE_DIR/package-lock.json" ||
   [ ! -d "$NODE_DIR/node_modules" ]; then
    cp "$SOURCE/tests/platform/web/browser/package.json" "$SOURCE/tests/platform/web/browser/package-lock.json" "$NODE_DIR/"
    (cd "$NODE_DIR" && npm ci --ignore-scripts --no-audit --no-fund > "$WORK/npm.log" 2>&1) ||
        { cat "$WORK/npm.log"; fail "npm ci of the browser driver"; }
fi

# The native runs the page is compared with: the same seed and keys.
NATIVE="$WORK/native"
mkdir -p "$NATIVE"
GAME='games.txt
{busy}xg{shot board.png}e2e4{shot reply.png}{click d2}{click d4}{shot reply2.png}'
GAME="$GAME"'exit'
(cd "$NATIVE" && printf '%s' "$GAME" | "$BUILD/zamu" --headless --seed 7 > out 2> err) ||
    { cat "$NATIVE/err"; fail "the native run of the scripted game"; }
# The level set to 5 seconds and the book off, for the think.
(cd "$NATIVE" && printf '\n{busy}xg/+++++book{shot level5.png}' | "$BUILD/zamu" --headless --seed 7 > /dev/null 2>&1)
[ -f "$NATIVE/level5.png" ] || fail "the native run to the 5-second level"
"$BUILD/zamu-uci" bench > "$NATIVE/bench" || fail "the native bench"

# A static server on a free port.
python3 -u -m http.server --bind 127.0.0.1 0 -d "$WEB" > "$WORK/server.log" 2>&1 &
SERVER=$!
PORT=
for _ in $(seq 100); do
    PORT=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$WORK/server.log" | head -1)
    [ -n "$PORT" ] && break
    sleep 0.1
done
[ -n "$PORT" ] || fail "the web server did not start"

ZAMU_URL="http://127.0.0.1:$PORT/" ZAMU_NATIVE="$NATIVE" ZAMU_CHROMIUM="$CHROMIUM" \
ZAMU_PROFILE="$WORK/profile" NODE_PATH="$NODE_DIR/node_modules" \
    node "$SOURCE/tests/platform/web/browser/browser_test.js" || fail "the page in the browser"
