#!/usr/bin/env bash
# At one present a second a present waits most of the time, and the window
# answers all along: F11 acts while the present waits (the wait pumps the
# window's events), and Esc asks within about one period. (That the wait is
# sliced with the events pumped between slices is the pacer's unit test.)
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24
e2e_start_window_manager
e2e_log_swaps
e2e_start_show --fps 1
window=$(e2e_wait_window show) || exit 1
_drawing() { [ "$(e2e_swap_count 2>/dev/null)" -ge 2 ]; }
e2e_poll 30 _drawing || e2e_fail "the show does not draw"

e2e_focus_and_key "$window" F11
started=$(date +%s%N)
_windowed() { xwininfo -id "$window" | grep -q "Width: 800\$"; }
e2e_poll 5 _windowed || e2e_fail "F11 goes unanswered while a present waits"
waited=$((($(date +%s%N) - started) / 1000000))
echo "F11 answered after $waited ms"
[ "$waited" -lt 2500 ] || e2e_fail "F11 answered only after $waited ms at one present a second"

e2e_focus_and_key "$window" Escape
started=$(date +%s%N)
box=$(e2e_wait_title "Really?") || exit 1
waited=$((($(date +%s%N) - started) / 1000000))
echo "Esc asked after $waited ms"
[ "$waited" -lt 4000 ] || e2e_fail "Esc asked only after $waited ms at one present a second"
e2e_focus_and_key "$box" Return
e2e_wait_exit 30
[ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC after Yes"
echo "PASS"
