#!/usr/bin/env bash
# Installing into a staging folder: bash desktop_install_test.sh BUILD_DIR SOURCE_DIR
# CMake's install rules put exactly the listed files under DESTDIR and PREFIX, the desktop
# entry validates, the man pages render without a warning and document every option, the
# icons are square PNGs of their size, and `make uninstall` takes exactly these files away.
set -u
BUILD="$(cd "$1" && pwd)"
SOURCE="$(cd "$2" && pwd)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
STAGE="$WORK/stage"
PREFIX=/opt/zamu-test
ROOT="$STAGE$PREFIX"

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/log "$WORK"/err; do
        [ -s "$f" ] && { echo "--- $(basename "$f"):" >&2; head -40 "$f" >&2; }
    done
    exit 1
}

EXPECTED="bin/zamu
bin/zamu-uci
share/applications/zamu.desktop
share/icons/hicolor/128x128/apps/zamu.png
share/icons/hicolor/256x256/apps/zamu.png
share/icons/hicolor/48x48/apps/zamu.png
share/icons/hicolor/64x64/apps/zamu.png
share/man/man6/zamu-uci.6
share/man/man6/zamu.6"

# Every file and link under the staging folder, relative to the prefix.
staged_files() {
    [ -d "$STAGE" ] || return 0
    (cd "$STAGE" && find . \( -type f -o -type l \) | sed "s|^\./${PREFIX#/}/||" | LC_ALL=C sort)
}

# --- install ---------------------------------------------------------------------------------
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/log" 2>&1 || fail "cmake --install"
[ "$(staged_files)" = "$(LC_ALL=C sort <<< "$EXPECTED")" ] ||
    fail "installed files differ from the list:$(diff <(LC_ALL=C sort <<< "$EXPECTED") <(staged_files))"
for program in zamu zamu-uci; do
    [ -x "$ROOT/bin/$program" ] || fail "bin/$program is not executable"
    cmp -s "$ROOT/bin/$program" "$BUILD/$program" || fail "bin/$program is not the built program"
done

# --- the desktop entry -----------------------------------------------------------------------
DESKTOP="$ROOT/share/applications/zamu.desktop"
desktop-file-validate "$DESKTOP" > "$WORK/err" 2>&1 || fail "desktop-file-validate"
[ -s "$WORK/err" ] && fail "desktop-file-validate has remarks"
for line in "Type=Application" "Exec=zamu --console window" "Icon=zamu" "Terminal=false" \
            "Categories=Game;BoardGame;"; do
    grep -qxF "$line" "$DESKTOP" || fail "the desktop entry has no line '$line'"
done

# --- the man pages ---------------------------------------------------------------------------
for page in zamu zamu-uci; do
    file="$ROOT/share/man/man6/$page.6"
    groff -man -ww -z "$file" > "$WORK/err" 2>&1
    [ -s "$WORK/err" ] && fail "groff warns on $page.6"
    LC_ALL=C.UTF-8 MANWIDTH=100 MAN_KEEP_FORMATTING= man --warnings -l "$file" > "$WORK/$page.txt" 2> "$WORK/err" ||
        fail "man -l $page.6"
    [ -s "$WORK/err" ] && fail "man warns on $page.6"
    for heading in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
        grep -qx "$heading" "$WORK/$page.txt" || fail "$page.6 has no section $heading"
    done
done
# Every option of the usage text and every engine option is documented.
"$ROOT/bin/zamu" --help > "$WORK/usage" 2>&1 || fail "the installed zamu --help"
options=$(grep -o -- '--[a-z][a-z-]*' "$WORK/usage" | sort -u)
[ -n "$options" ] || fail "no options in the usage text"
for option in $options; do
    grep -q -- "$option" "$WORK/zamu.txt" || fail "zamu.6 does not document $option"
done
printf 'uci\nquit\n' | "$ROOT/bin/zamu-uci" > "$WORK/uci" 2>&1 || fail "the installed zamu-uci"
grep -q '^id name ZAMU 4$' "$WORK/uci" || fail "the installed zamu-uci does not answer uci"
while read -r name; do
    grep -q "^ *$name (" "$WORK/zamu-uci.txt" || fail "zamu-uci.6 does not document the option $name"
done < <(sed -n 's/^option name \(.*\) type .*/\1/p' "$WORK/uci")
for word in move game exit auto mode beep vary book rand a232 help; do
    grep -q "^ *$word" "$WORK/zamu.txt" || fail "zamu.6 does not list the command word $word"
done
for command in uci isready setoption ucinewgame position go stop bench quit; do
    grep -q "^ *$command" "$WORK/zamu-uci.txt" || fail "zamu-uci.6 does not list the command $command"
done

# --- the icons: PNG, palette with a transparent entry, N by N --------------------------------
for n in 48 64 128 256; do
    icon="$ROOT/share/icons/hicolor/${n}x${n}/apps/zamu.png"
    header=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
    [ "$header" = 89504e470d0a1a0a ] || fail "the ${n}x${n} icon is not a PNG"
    read -r width height <<< "$(od -An -tu4 --endian=big -j16 -N8 "$icon")"
    [ "$width $height" = "$n $n" ] || fail "the ${n}x${n} icon is ${width}x${height}"
    grep -qa tRNS "$icon" || fail "the ${n}x${n} icon has no transparency"
done

# --- uninstall: exactly these files; another program's file in the same folders stays ---------
mkdir -p "$ROOT/share/applications" && echo other > "$ROOT/share/applications/other.desktop"
make -s -C "$SOURCE" uninstall PREFIX="$PREFIX" DESTDIR="$STAGE" > "$WORK/log" 2>&1 || fail "make uninstall"
[ "$(staged_files)" = "share/applications/other.desktop" ] ||
    fail "after make uninstall the staging folder holds: $(staged_files)"
# Uninstalling again finds nothing to remove and is no error.
make -s -C "$SOURCE" uninstall PREFIX="$PREFIX" DESTDIR="$STAGE" > "$WORK/log" 2>&1 || fail "a second make uninstall"
echo "PASS"
