#!/usr/bin/env bash
# Without a display the window cannot be made: both boxes are echoed on
# stderr in order, nothing waits for an answer, and the exit code is 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset DISPLAY
(cd "$BIN_DIR" && exec timeout 60 ./show) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err"
rc=$?
[ "$rc" -eq 1 ] || e2e_fail "exit code $rc"
first=$(grep -nx "Error: Error creating window" "$E2E_TMP/show.err" | cut -d: -f1)
second=$(grep -nx "Error: Window Initialization - Failed" "$E2E_TMP/show.err" | cut -d: -f1)
[ -n "$first" ] || e2e_fail "no 'Error creating window'"
[ -n "$second" ] || e2e_fail "no 'Window Initialization - Failed'"
[ "$first" -lt "$second" ] || e2e_fail "boxes out of order"
grep -q "Direct3D\|Scene" "$E2E_TMP/show.err" && e2e_fail "a later stage ran"
echo "PASS"
