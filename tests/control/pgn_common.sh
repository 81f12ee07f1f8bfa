# Shared by the whole-program tests that read the PGN file with other programs: chess.js (from
# the lock file beside the checker, installed once into the build folder) and pgn-extract.
CHECK="$BUILD/pgn-check"
mkdir -p "$CHECK"
cp -f "$SOURCE/tests/control/pgn_check/package.json" "$SOURCE/tests/control/pgn_check/package-lock.json" \
   "$SOURCE/tests/control/pgn_check/replay.js" "$CHECK/"
# Several of these tests run at once: the first installs, under a lock, the others wait for it.
(
    flock 9
    if [ ! -f "$CHECK/node_modules/chess.js/package.json" ]; then
        (cd "$CHECK" && npm ci --no-audit --no-fund --loglevel=error) > npm.log 2>&1 ||
            { cat npm.log >&2; exit 1; }
    fi
) 9> "$CHECK.lock" || fail "npm could not install the chess library"
replay() { node "$CHECK/replay.js" "$@" > replay.log 2>&1 || { cat replay.log >&2; fail "replay of $*"; }; }

PGN_EXTRACT=$(command -v pgn-extract || echo /usr/games/pgn-extract)
[ -x "$PGN_EXTRACT" ] || fail "pgn-extract is not installed (make deps installs it)"
# pgn-extract reads every game of the file and reports nothing.
pgn_extract_clean() {
    rm -f extract.log
    "$PGN_EXTRACT" -s -r -lextract.log "$1" > /dev/null 2>&1
    [ ! -s extract.log ] || { cat extract.log >&2; fail "pgn-extract on $1"; }
}
games_in() { grep -c '^\[Event ' "$1"; }
