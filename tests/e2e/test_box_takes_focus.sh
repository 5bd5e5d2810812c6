#!/usr/bin/env bash
# Without a window manager the Esc question takes the keyboard when it opens,
# as it does under one: keys pressed with no window named (as a user types)
# answer the box, not the show. Escape (No) gives the keyboard back to the
# show, so Esc asks again; Return (Yes) ends it with 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb
e2e_start_show
window=$(e2e_wait_window show) || exit 1
xdotool windowfocus --sync "$window" || e2e_fail "could not focus the show"

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]; }

xdotool key Escape
box=$(e2e_wait_title "Really?") || exit 1
_box_focused() { focused "$box"; }
e2e_poll 5 _box_focused || e2e_fail "the box has not the keyboard (focus $(xdotool getwindowfocus))"
xdotool key Escape
e2e_wait_gone "Really?"
_show_focused() { focused "$window"; }
e2e_poll 5 _show_focused || e2e_fail "the show did not get the keyboard back"
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "No ended the show"

xdotool key Escape
box=$(e2e_wait_title "Really?") || exit 1
e2e_poll 5 _box_focused || e2e_fail "the second box has not the keyboard"
xdotool key Return
e2e_wait_exit 30
[ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC after Yes"
[ "$(grep -c "Really?" "$E2E_TMP/show.err")" -eq 2 ] || e2e_fail "expected exactly two questions"
echo "PASS"
