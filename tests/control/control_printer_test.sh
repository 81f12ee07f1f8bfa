#!/usr/bin/env bash
# "a232" with printers that do not take the lines: they lose lines, never the game.
source "$(dirname "$0")/headless_common.sh"

moves='e2e4{busy 1}e7e5g1f3b8c6'   # the pause lets the reader go before the next line

# A FIFO whose reader leaves after the first line: the game goes on to its report.
mkfifo lp
exec 3<>lp                          # opened both ways, so the reader is there at once
head -n 1 <&3 > first_line &
reader=$!
exec 3<&-
run_headless $'\n{busy}xga232mode'"${moves}exit" --printer lp
wait "$reader"
expect_code 0 "printer reader gone"
grep -q "games were played." out || fail "no closing report"
printf ' e2-e4\r\n' > expected
cmp -s first_line expected || { cat -A first_line >&2; fail "the reader's line differs"; }

# A FIFO nobody reads: the game does not wait for it.
mkfifo nobody
run_headless $'\n{busy}xga232mode'"${moves}exit" --printer nobody
expect_code 0 "printer without reader"

# A printer path that does not exist yet becomes a file of the lines.
run_headless $'\n{busy}xga232mode'"${moves}exit" --printer printed.txt
expect_code 0 "printer file"
[ -f printed.txt ] || fail "printed.txt was not created"
printf ' e2-e4\r\n e7-e5\r\nNg1-f3\r\nNb8-c6\r\n' > expected
cmp -s printed.txt expected || { cat -A printed.txt >&2; fail "printed lines differ"; }
exit 0
