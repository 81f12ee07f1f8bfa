#!/usr/bin/env bash
# Exit codes: 0 after --help, 1 without a display, 2 for a bad option or key script,
# 3 when the key script ends at a wait on the graphics screen (on the title too).
source "$(dirname "$0")/headless_common.sh"

"$ZAMU" --help > out 2> err; CODE=$?
expect_code 0 "--help"
[ -s out ] || fail "--help printed nothing"

"$ZAMU" --no-such-option < /dev/null > out 2> err; CODE=$?
expect_code 2 "unknown option"
[ -s err ] || fail "no usage text for an unknown option"

run_headless $'rec.txt\n{busy}xg{nonsense}exit'
expect_code 2 "bad key script"
grep -q "^zamu: bad key script: " err || fail "no bad-script message"
[ -s out ] && fail "the program started despite a bad key script"
[ -e rec.txt ] && fail "a bad key script created the record file"

# The script ends at the first "Your move": the record file is there, exit code 3.
run_headless $'rec.txt\n{busy}xg'
expect_code 3 "script ended at a prompt"
grep -qx "zamu: key script ended" err || fail "no end-of-script message"
[ -f rec.txt ] || fail "no record file after the script ended"

# No key for the title screen.
run_headless $'rec.txt\n'
expect_code 3 "script ended at the title"
grep -qx "zamu: key script ended" err || fail "no end-of-script message at the title"

# A window without a display: the driver-registration failure.
printf 'rec.txt\n' > input
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$ZAMU" < input > out 2> err
CODE=$?
expect_code 1 "no display"
grep -q "EGA/VGA: ." out || fail "no EGA/VGA error line"
exit 0
