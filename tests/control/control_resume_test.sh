#!/usr/bin/env bash
# --resume: yesterday's unfinished game goes on, in its place in the PGN file and once; a game
# of another program's file goes on too; a move that is not legal ends the run, the file
# untouched; without an unfinished game a new game starts.
source "$(dirname "$0")/headless_common.sh"
BUILD=$(cd "$1" && pwd)
SOURCE=$2
source "$SOURCE/tests/control/pgn_common.sh"

expect_err_empty() { [ -s err ] && fail "$1: standard error is not empty"; true; }

# ---- A two-player game: the same game, longer, with no second copy; the record has it all.
run_headless $'day1.txt\n{busy}xgmodee2e4e7e5g1f3exit' --pgn two.pgn
expect_code 0 "the first day"
run_headless $'day2.txt\n{busy}xb8c6f1b5exit' --pgn two.pgn --resume
expect_code 0 "the second day"
expect_err_empty "a resumed two-player game"
[ "$(games_in two.pgn)" -eq 1 ] || fail "the resumed game is in the file $(games_in two.pgn) times"
grep -qx '1. e4 e5 2. Nf3 Nc6 3. Bb5 \*' two.pgn || fail "the resumed game's moves"
grep -q '^\[White "Human"\]$' two.pgn && grep -q '^\[Black "Human"\]$' two.pgn || fail "the players"
replay two.pgn day2.txt   # the record of the second day holds the whole game

# ---- Against the computer: the human has the move, the computer answers as ever.
run_headless $'c1.txt\n{busy}xg/e2e4exit' --pgn comp.pgn
expect_code 0 "a game against the computer"
grep -q '^1\. e4 [^ ]* \*$' comp.pgn || fail "the computer did not answer on the first day"
run_headless $'c2.txt\n{busy}x/d2d4exit' --pgn comp.pgn --resume
expect_code 0 "the game against the computer resumed"
expect_err_empty "a resumed game against the computer"
[ "$(games_in comp.pgn)" -eq 1 ] || fail "the game against the computer is not once in the file"
grep -q '^1\. e4 [^ ]* 2\. d4 [^ ]* \*$' comp.pgn || fail "the human's d4 and the computer's answer"
grep -q '^\[White "Human"\]$' comp.pgn && grep -q '^\[Black "ZAMU 4"\]$' comp.pgn || fail "the players"
replay comp.pgn c2.txt

# ---- Another program's file: tags in its order, CR LF, comments, NAGs, a variation, escapes;
# a finished game before and after the unfinished one stay byte for byte.
before=$'[Event "Club"]\r\n[Result "0-1"]\r\n\r\n1. f3 e5 2. g4 Qh4# 0-1\r\n\r\n'
game=$'[White "Ann \\"the rook\\" Lee"]\r\n[Black "Bo"]\r\n[ECO "C65"]\r\n[Event "Club"]\r\n[Result "*"]\r\n\r\n'
game+=$'1.e4 {the best} e5 $1 2.Nf3! (2.f4 exf4 (2...d5) 3.Nf3) Nc6 ; Black develops\r\n3.Bb5 Nf6?! *\r\n\r\n'
after=$'[Event "Club"]\r\n[Result "1/2-1/2"]\r\n\r\n1. d4 d5 1/2-1/2\r\n'
printf '%s%s%s' "$before" "$game" "$after" > other.pgn
run_headless $'o.txt\n{busy}x/e1g1exit' --pgn other.pgn --resume
expect_code 0 "another program's game resumed"
expect_err_empty "another program's game"
cmp -s <(printf '%s' "$before") <(head -c ${#before} other.pgn) || fail "the game before it changed"
cmp -s <(printf '%s' "$after") <(tail -c ${#after} other.pgn) || fail "the game after it changed"
[ "$(games_in other.pgn)" -eq 3 ] || fail "not three games"
grep -q '^1\. e4 e5 2\. Nf3 Nc6 3\. Bb5 Nf6 4\. O-O [^ ]* \*$' other.pgn || fail "the resumed game's moves"
grep -q '^\[White "Ann \\"the rook\\" Lee"\]$' other.pgn || fail "its White tag"
grep -q '^\[ECO "C65"\]$' other.pgn || fail "its other tags"
tr -d '\r' < other.pgn > other.lf
pgn_extract_clean other.lf

# ---- A game from a FEN with Black to move: its counters and its numbering stay.
printf '[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/4P3/4K3 b - - 3 40"]\n[Result "*"]\n\n40... Kd7 41. e4 Ke6 42. Ke2 *\n' > fen.pgn
run_headless $'f.txt\n{busy}x/e6e5exit' --pgn fen.pgn --resume
expect_code 0 "a game from a FEN resumed"
expect_err_empty "a game from a FEN"
grep -qx '\[FEN "4k3/8/8/8/8/8/4P3/4K3 b - - 3 40"\]' fen.pgn || fail "the FEN tag"
grep -q '^40\.\.\. Kd7 41\. e4 Ke6 42\. Ke2 Ke5 43\. [^ ]* \*$' fen.pgn || fail "the moves from the FEN"
replay fen.pgn

# ---- A move that is not legal: exit 2 with the reason, nothing written, no game started.
printf '[Event "x"]\n[Result "*"]\n\n1. e4 e5 2. Ke3 *\n' > bad.pgn
cp bad.pgn bad.before
touch -d '2020-01-01' bad.pgn
run_headless $'b.txt\n{busy}xgexit' --pgn bad.pgn --resume
expect_code 2 "an illegal move in the file"
[ "$(cat err)" = "zamu: --resume: PGN file bad.pgn: game 1: move 2. Ke3: not a legal move" ] || fail "the reason: $(cat err)"
cmp -s bad.pgn bad.before || fail "the file was changed"
[ "$(stat -c %Y bad.pgn)" = "$(date -d 2020-01-01 +%s)" ] || fail "the file was written to"
[ -s out ] && fail "the program started"
[ -e b.txt ] && fail "a record file was made"

# ---- No unfinished game: said once, and the run starts as usual ("Game or Setup" asked).
printf '[Event "x"]\n[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n' > done.pgn
run_headless $'d.txt\n{busy}xge2e4exit' --pgn done.pgn --resume
expect_code 0 "a file with no unfinished game"
[ "$(cat err)" = "zamu: --resume: PGN file done.pgn holds no unfinished game; a new game starts" ] || fail "the line: $(cat err)"
[ "$(games_in done.pgn)" -eq 2 ] && grep -q '^1\. e4 [^ ]* \*$' done.pgn || fail "the new game"

run_headless $'\n' --resume
expect_code 2 "--resume without --pgn"
grep -qx 'zamu: --resume needs --pgn' err || fail "the usage line"
exit 0
