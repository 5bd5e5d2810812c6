#!/usr/bin/env bash
# Esc asks "Are you sure you want to exit?" in a box titled "Really?".
# No (Escape in the box) goes on with the show; Yes (Return) ends it with 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb
e2e_start_show
window=$(e2e_wait_window show) || exit 1

e2e_focus_and_key "$window" Escape
box=$(e2e_wait_title "Really?") || exit 1
grep -qx "Really?: Are you sure you want to exit?" "$E2E_TMP/show.err" || e2e_fail "question not echoed"
e2e_focus_and_key "$box" Escape
e2e_wait_gone "Really?"
sleep 1
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "No ended the show"

e2e_quit_with_yes "$window"
[ "$(grep -c "Really?" "$E2E_TMP/show.err")" -eq 2 ] || e2e_fail "expected exactly two questions"
echo "PASS"
