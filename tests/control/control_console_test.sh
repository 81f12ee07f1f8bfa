#!/usr/bin/env bash
# The console of a headless run: the welcome, the record-file prompt and the closing report,
# exactly, with the exit codes of the ordinary end.
source "$(dirname "$0")/headless_common.sh"

# "exit" at the first prompt: no game counted, the report, exit code 0.
run_headless $'rec.txt\n{busy}xgexit'
expect_code 0 "exit at the first prompt"
{ printf '%s' "$WELCOME"; report 0 0 0 0 0; } > expected
cmp -s out expected || { diff <(cat -A expected) <(cat -A out) >&2; fail "console text differs"; }
[ -s err ] && fail "unexpected standard error"
[ -f rec.txt ] || fail "the named record file was not created"

# "en" is "exit"; an empty name creates no record file.
rm -f rec.txt
run_headless $'\n{busy}xgen'
expect_code 0 "en at the first prompt"
cmp -s out expected || fail "console text differs after en"
[ -z "$(ls -A | grep -v -e '^input$' -e '^out$' -e '^err$' -e '^expected$')" ] \
    || fail "files were created without a record name: $(ls -A)"

# An existing record file is overwritten.
echo "old games" > rec.txt
run_headless $'rec.txt\n{busy}xgexit'
expect_code 0 "exit with an existing record file"
grep -q "old games" rec.txt && fail "the existing record file was kept"
exit 0
