#!/usr/bin/env bash
# The record file loses nothing: a file of that name is kept as NAME~ (replacing an older
# NAME~), and a name that cannot be created or a disk that is full is said once on standard
# error while the run goes on without the record.
source "$(dirname "$0")/headless_common.sh"

game=$'\n{busy}xgmodee2e4e7e5exit'
expected_record=$'  \r\n  \r\n[Event ""]\r\n[Site ""]\r\n[Date ""]\r\n[Round ""]\r\n[Result "?"]\r\n[White ""]\r\n[Black ""]\r\n  \r\n  1.   e2-e4     e7-e5\r\n'

printf 'the earlier run\r\n' > rec.txt
printf 'an older run\r\n' > 'rec.txt~'
run_headless "rec.txt$game"
expect_code 0 "an existing record file"
[ -s err ] && fail "a kept file is no problem to report"
printf 'the earlier run\r\n' | cmp -s - 'rec.txt~' || fail "the earlier record is not kept as rec.txt~"
printf '%s' "$expected_record" | cmp -s - rec.txt || fail "the new record differs"

# One line, then the game as ever: the report counts it.
for name in missing-folder/rec.txt /dev/full; do
    run_headless "$name$game"
    expect_code 0 "record file $name"
    [ "$(wc -l < err)" -eq 1 ] || fail "$name: not one line on standard error"
    grep -q "^zamu: record file $name: " err || fail "$name: the line does not name the record file"
    grep -qxF ' 1 games were played.' out || fail "$name: the run did not go on"
done
grep -q "No space left on device" err || fail "the reason for /dev/full"
[ -c /dev/full ] || fail "/dev/full is gone"
[ -e missing-folder ] && fail "a folder was made"
exit 0
