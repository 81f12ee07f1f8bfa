#!/usr/bin/env bash
# The Debian package: bash desktop_deb_test.sh BUILD_DIR SOURCE_DIR
# CPack's DEB generator writes zamu.deb with the installed files under /usr (the man pages
# compressed, as Debian has them), the package's copyright file and changelog, and the runtime
# libraries as dependencies; lintian finds no error in it but the maintainer's missing e-mail
# address (the package names no person and no address); dpkg installs it into a throwaway root
# and removes it cleanly.
# Skipped (exit code 77) in the sanitizer build, whose programs are not for packaging, and where
# the Debian tools are missing.
set -u
BUILD="$(cd "$1" && pwd)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/log "$WORK"/err; do
        [ -s "$f" ] && { echo "--- $(basename "$f"):" >&2; head -40 "$f" >&2; }
    done
    exit 1
}

if grep -q '^ZAMU_SANITIZE:BOOL=ON$' "$BUILD/CMakeCache.txt"; then
    echo "SKIP: the sanitizer build is not packaged"
    exit 77
fi
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" > /dev/null || { echo "SKIP: no $tool"; exit 77; }
done

EXPECTED="./usr/bin/zamu
./usr/bin/zamu-uci
./usr/share/applications/zamu.desktop
./usr/share/doc/zamu/changelog.gz
./usr/share/doc/zamu/copyright
./usr/share/icons/hicolor/128x128/apps/zamu.png
./usr/share/icons/hicolor/256x256/apps/zamu.png
./usr/share/icons/hicolor/48x48/apps/zamu.png
./usr/share/icons/hicolor/64x64/apps/zamu.png
./usr/share/man/man6/zamu-uci.6.gz
./usr/share/man/man6/zamu.6.gz"

# The package goes to the work folder, so a build/zamu.deb of `make deb` stays as it is.
(cd "$BUILD" && cpack -G DEB -B "$WORK/package") > "$WORK/log" 2>&1 || fail "cpack -G DEB"
DEB="$WORK/package/zamu.deb"
[ -f "$DEB" ] || fail "cpack wrote no zamu.deb"

# --- contents and control --------------------------------------------------------------------
dpkg-deb -c "$DEB" > "$WORK/contents" 2> "$WORK/err" || fail "dpkg-deb -c"
files=$(awk '$1 !~ /^d/ {print $6}' "$WORK/contents" | LC_ALL=C sort)
[ "$files" = "$(LC_ALL=C sort <<< "$EXPECTED")" ] ||
    fail "package files differ from the list:$(diff <(LC_ALL=C sort <<< "$EXPECTED") <(echo "$files"))"
[ "$(dpkg-deb -f "$DEB" Package)" = zamu ] || fail "the package is not called zamu"
[ -n "$(dpkg-deb -f "$DEB" Version)" ] || fail "the package has no version"
depends=$(dpkg-deb -f "$DEB" Depends)
# The package names alone, one a line: "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.12)" gives two.
names=$(sed 's/ *([^)]*)//g; s/ *[,|] */\n/g' <<< "$depends")
for library in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16; do
    grep -qxF "$library" <<< "$names" || fail "Depends lacks $library: '$depends'"
done
maintainer=$(dpkg-deb -f "$DEB" Maintainer)
[ -n "$maintainer" ] || fail "the package has no maintainer"

# --- lintian: errors are failures, except the maintainer's contact without an e-mail address -
lintian --fail-on none "$DEB" > "$WORK/lintian" 2> "$WORK/err" || fail "lintian did not run"
errors=$(grep '^E: ' "$WORK/lintian" | grep -v '^E: zamu: malformed-contact Maintainer ')
[ -z "$errors" ] || fail "lintian: $errors"
grep -q "^Copyright: .*The ZAMU authors$" <(dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/doc/zamu/copyright) ||
    fail "the copyright file does not name the ZAMU authors"
dpkg-deb --fsys-tarfile "$DEB" | tar -xOf - ./usr/share/doc/zamu/changelog.gz | gzip -t 2> "$WORK/err" ||
    fail "the changelog is not gzip-compressed"
[ "$(dpkg-deb -f "$DEB" Section)" != games ] || fail "section games, but the programs are in /usr/bin"

# --- install and remove in a throwaway root (its own package database, no maintainer scripts) -
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status" "$ROOT/var/lib/dpkg/available"
DPKG=(dpkg --root="$ROOT" --log=/dev/null)
[ "$(id -u)" = 0 ] || DPKG+=(--force-not-root)
# The throwaway root has none of the libraries installed, so their dependencies are forced.
"${DPKG[@]}" --force-depends -i "$DEB" > "$WORK/log" 2> "$WORK/err" || fail "dpkg -i"
"${DPKG[@]}" -s zamu 2> "$WORK/err" | grep -qx 'Status: install ok installed' || fail "zamu is not installed"
installed=$(cd "$ROOT" && find ./usr \( -type f -o -type l \) | LC_ALL=C sort)
[ "$installed" = "$(LC_ALL=C sort <<< "$EXPECTED")" ] || fail "dpkg -i installed: $installed"
"$ROOT/usr/bin/zamu" --help > "$WORK/log" 2>&1 || fail "the packaged zamu --help"
grep -q '^usage: zamu' "$WORK/log" || fail "the packaged zamu gives no usage text"
for page in zamu zamu-uci; do
    LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$ROOT/usr/share/man/man6/$page.6.gz" > "$WORK/page" 2> "$WORK/err" ||
        fail "man -l $page.6.gz"
    [ -s "$WORK/err" ] && fail "man warns on the packaged $page.6.gz"
    grep -q "^NAME" "$WORK/page" || fail "the packaged $page.6.gz renders no NAME section"
done

"${DPKG[@]}" -r zamu > "$WORK/log" 2> "$WORK/err" || fail "dpkg -r zamu"
"${DPKG[@]}" -s zamu > /dev/null 2>&1 && fail "zamu is still installed after dpkg -r"
left=$(cd "$ROOT" && find . -path ./var -prune -o -print | grep -vx '\.\|\./var')
[ -z "$left" ] && echo "PASS" || fail "dpkg -r left: $left"
