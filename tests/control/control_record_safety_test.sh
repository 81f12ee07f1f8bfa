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

# A name longer than the prompt takes is refused whole: cut to 255 it would be this file of
# the user's, which would be renamed to NAME~ and written over.
folder=$(printf 'f%.0s' $(seq 200))
mkdir "$folder"
cut_name="$folder/$(printf 'n%.0s' $(seq 54))"
[ ${#cut_name} -eq 255 ] || fail "the test's name is not 255 bytes"
printf 'the user\x27s own file\n' > "$cut_name"
cp "$cut_name" users.before
run_headless "${cut_name}$(printf 'x%.0s' $(seq 45))$game"
expect_code 0 "a 300-byte record name"
[ "$(wc -l < err)" -eq 1 ] && grep -q "^zamu: record file .*: the name is longer than 255 characters" err ||
    fail "the long name is not refused in one line"
cmp -s users.before "$cut_name" || fail "the user's file was written over"
[ -e "$cut_name~" ] && fail "the user's file was renamed"
grep -qxF ' 1 games were played.' out || fail "the run did not go on after the long name"

# A FIFO that no program reads is an error line at once, never a wait (the record file and
# the PGN file); a FIFO with a reader takes the record as a file does.
mkfifo lonely.fifo
printf 'lonely.fifo%s' "$game" > input
timeout 20 "$ZAMU" --headless --seed 7 --pgn lonely.fifo < input > out 2> err
CODE=$?
expect_code 0 "FIFOs without a reader"
grep -qx 'zamu: record file lonely.fifo: a FIFO that no program reads' err || fail "the record FIFO's line"
grep -qx 'zamu: PGN file lonely.fifo: not a regular file, so a game cannot be rewritten' err || fail "the PGN FIFO's line"
[ "$(wc -l < err)" -eq 2 ] || fail "not one line each"
mkfifo read.fifo
cat read.fifo > from-fifo &
reader=$!
run_headless "read.fifo$game"
wait "$reader"
expect_code 0 "a FIFO with a reader"
[ -s err ] && fail "a FIFO with a reader is no problem"
printf '%s' "$expected_record" | cmp -s - from-fifo || fail "the reader did not get the record"

# A symbolic link that points nowhere is not followed to create its target.
ln -s nowhere/target.txt dangling.txt
ln -s target.pgn dangling.pgn
run_headless "dangling.txt$game" --pgn dangling.pgn
expect_code 0 "dangling symbolic links"
grep -qx 'zamu: record file dangling.txt: a symbolic link to a file that does not exist' err || fail "the record link's line"
grep -qx 'zamu: PGN file dangling.pgn: a symbolic link to a file that does not exist' err || fail "the PGN link's line"
[ -e target.pgn ] || [ -e nowhere ] && fail "a link's target was created"
exit 0
