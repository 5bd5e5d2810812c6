#!/usr/bin/env bash
# Closing the show's window (a window manager's close button) ends the show
# like Esc and Yes do: no question, exit code 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb
e2e_start_show
window=$(e2e_wait_window show) || exit 1
e2e_close_window "$window"
e2e_wait_exit 60
[ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC after the window closed"
grep -q "Really?" "$E2E_TMP/show.err" && e2e_fail "closing the window asked a question"
echo "PASS"
