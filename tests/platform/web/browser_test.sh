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
SERVERS=
cleanup() {
    [ -n "$SERVERS" ] && kill $SERVERS 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# The page, built as make web builds it (emcc needs Debian's JavaScript modules).
export NODE_PATH=/usr/share/nodejs
WEB="$SOURCE/build-web"
# The page's icons come from this build's native zamu-icon.
[ -x "$BUILD/zamu-icon" ] || fail "no $BUILD/zamu-icon to draw the page's icons"
if ! grep -qx "ZAMU_ICON_TOOL:FILEPATH=$BUILD/zamu-icon" "$WEB/CMakeCache.txt" 2>/dev/null; then
    emcmake cmake -S "$SOURCE" -B "$WEB" -DCMAKE_BUILD_TYPE=Release -DZAMU_ICON_TOOL="$BUILD/zamu-icon" \
        > "$WORK/web.log" 2>&1 || { cat "$WORK/web.log"; fail "cannot configure build-web"; }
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
# And to the 1-second level, for the Asyncify build's search.
(cd "$NATIVE" && printf '\n{busy}xg/+book{shot level1.png}' | "$BUILD/zamu" --headless --seed 7 > /dev/null 2>&1)
[ -f "$NATIVE/level1.png" ] || fail "the native run to the 1-second level"
"$BUILD/zamu-uci" bench > "$NATIVE/bench" || fail "the native bench"
# The same record name again, played on a phone by taps, the key bar and a console line: the
# first game's record becomes games.txt~.
cp "$NATIVE/games.txt" "$NATIVE/games-1.txt"
PHONE='games.txt
{busy}xg{shot p1.png}{click e2}{click e4}{shot p2.png}move{shot p3.png}back{shot p4.png}help{shot p5.png}'
PHONE="$PHONE"'{esc}{shot p6.png}{enter}{shot p7.png}e7e5{shot p8.png}exit '
(cd "$NATIVE" && printf '%s' "$PHONE" | "$BUILD/zamu" --headless --seed 7 > phone-out 2> err) ||
    { cat "$NATIVE/err"; fail "the native run of the phone's game"; }
# A mate-in-2 problem set up on the phone by the key bar: a back-rank mate.
MATE='r      k      pp                                    QPPP    R K '
# The computer gives the first check, the human takes, the computer mates; a tap after the mate,
# G for the next game, and exit.
MATE_KEYS='WY{down}{enter}{shot m1.png}move{shot m2.png}{click a8}{click e8}{shot m3.png}{click 100 100}{shot m4.png}'
(cd "$NATIVE" && printf '\n{busy}xs%s%sg{shot m5.png}exit ' "$MATE" "$MATE_KEYS" |
    "$BUILD/zamu" --headless --seed 7 > mate-out 2>&1) || fail "the native run of the mate problem"
# A game interrupted (the key script ends as the page is reloaded), and its continuation.
(cd "$NATIVE" && printf 'resume.txt\n{busy}xg{click e2}{click e4}{shot resume-before.png}' |
    "$BUILD/zamu" --headless --seed 7 --pgn resume.pgn > /dev/null 2>&1)
cp "$NATIVE/resume.txt" "$NATIVE/resume-1.txt"
(cd "$NATIVE" && printf 'resume.txt\n{busy}x{shot resume-after.png}{click d2}{click d4}{shot resume-next.png}' |
    "$BUILD/zamu" --headless --seed 7 --pgn resume.pgn --resume > /dev/null 2>&1)
[ -f "$NATIVE/resume-next.png" ] || fail "the native run of the resumed game"
# The page's icons are the desktop icons.
for size in 48 192 512; do "$BUILD/zamu-icon" $size "$NATIVE/icon-$size.png" || fail "zamu-icon $size"; done

# Pages that cannot load: one without zamu.wasm, one without zamu.js, and one without the
# Asyncify build's zamu-asyncify.wasm (for a browser that needs it).
mkdir -p "$WORK/broken/no-wasm" "$WORK/broken/no-js" "$WORK/broken/no-asyncify-wasm"
cp "$WEB/index.html" "$WEB/zamu.js" "$WORK/broken/no-wasm/"
cp "$WEB/index.html" "$WEB/zamu.wasm" "$WORK/broken/no-js/"
cp "$WEB/index.html" "$WEB/zamu.js" "$WEB/zamu.wasm" "$WEB/zamu-asyncify.js" "$WORK/broken/no-asyncify-wasm/"

# Static servers on free ports: the page, and the pages that cannot load.
source "$SOURCE/tests/support/web_server.sh"
serve() { web_serve "$1" "$WORK/server-$2.log" || fail "the web server for $2 did not start"; }
serve "$WEB" page
PORT=$SERVED
serve "$WORK/broken" broken
BROKEN_PORT=$SERVED

ZAMU_URL="http://127.0.0.1:$PORT/" ZAMU_BROKEN_URL="http://127.0.0.1:$BROKEN_PORT/" \
ZAMU_NATIVE="$NATIVE" ZAMU_CHROMIUM="$CHROMIUM" \
ZAMU_PROFILE="$WORK/profile" NODE_PATH="$NODE_DIR/node_modules" \
    node "$SOURCE/tests/platform/web/browser/browser_test.js" || fail "the page in the browser"
