#!/usr/bin/env bash
# The viewer's keys under a window manager, as a person would use them:
# the pointer hides over the covered display and comes back for 2 s when it
# moves; Space pauses (no swap, the same picture, Esc still asks) and goes
# on; F11 and Alt+Enter switch between covering the display and an 800x600
# window, where the pointer stays. With no option, at most 60 swaps a second.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24
e2e_start_window_manager
e2e_log_swaps
e2e_start_show
window=$(e2e_wait_window show) || exit 1

geometry_is() {  # geometry_is X Y W H
  local geometry
  geometry=$(xwininfo -id "$window")
  grep -q "Absolute upper-left X:  $1\$" <<<"$geometry" && grep -q "Absolute upper-left Y:  $2\$" <<<"$geometry" &&
    grep -q "Width: $3\$" <<<"$geometry" && grep -q "Height: $4\$" <<<"$geometry"
}
_covers() { geometry_is 0 0 1024 768; }
e2e_poll 10 _covers || e2e_fail "the show does not cover the display"
sleep 3

# The default pace: in any second of the log, never more than 61 swaps (a
# loaded machine may draw fewer; the pacer's gaps are a unit test).
sleep 2
python3 - "$E2E_TMP/swaps" <<'PY' || e2e_fail "more than 60 swaps a second with no option"
import bisect, sys
times = [int(line) for line in open(sys.argv[1]) if line.strip()]
most = max(bisect.bisect_left(times, t + 1_000_000_000) - i for i, t in enumerate(times))
print(f"no option: {len(times)} swaps, at most {most} in any second")
sys.exit(0 if len(times) > 30 and most <= 61 else 1)
PY

# The pointer over the covered display.
xdotool mousemove 512 384
e2e_pointer_shown && e2e_fail "the pointer shows over the covered display before it moved"
# Read at once after the move, well within the 2 s (their exact count is a unit test).
xdotool mousemove 600 400
e2e_pointer_shown || e2e_fail "the pointer does not come back when it moves"
_hidden() { ! e2e_pointer_shown; }
e2e_poll 4 _hidden || e2e_fail "the pointer does not hide again after 2 s still"

# Space pauses: no swap, the same picture, and Esc still asks.
e2e_focus_and_key "$window" space
sleep 0.5
paused_at=$(e2e_swap_count)
e2e_screenshot "$window" "$E2E_TMP/paused-1.png"
sleep 1.5
e2e_screenshot "$window" "$E2E_TMP/paused-2.png"
[ "$(e2e_swap_count)" -eq "$paused_at" ] || e2e_fail "$(($(e2e_swap_count) - paused_at)) swaps while paused"
difference=$(compare -metric AE "$E2E_TMP/paused-1.png" "$E2E_TMP/paused-2.png" null: 2>&1)
[ "$difference" = 0 ] || e2e_fail "the picture changed while paused ($difference pixels)"
[ "$(e2e_lit_share "$E2E_TMP/paused-2.png")" != 0 ] || e2e_fail "the paused picture is black"
e2e_focus_and_key "$window" Escape
box=$(e2e_wait_title "Really?") || exit 1
e2e_focus_and_key "$box" Escape  # No
e2e_wait_gone "Really?"
# Where the box was, the window is drawn again: the same picture, no new frame.
sleep 0.5
e2e_screenshot "$window" "$E2E_TMP/paused-3.png"
difference=$(compare -metric AE "$E2E_TMP/paused-1.png" "$E2E_TMP/paused-3.png" null: 2>&1)
[ "$difference" = 0 ] || e2e_fail "after No the paused picture is not the same ($difference pixels)"
e2e_focus_and_key "$window" space
_drawing() { [ "$(e2e_swap_count)" -gt $((paused_at + 10)) ]; }
e2e_poll 5 _drawing || e2e_fail "Space again does not go on"

# F11: an 800x600 window in the middle, framed, where the pointer stays.
e2e_focus_and_key "$window" F11
_windowed() { geometry_is 112 84 800 600; }
e2e_poll 5 _windowed || { xwininfo -id "$window"; e2e_fail "F11 does not make an 800x600 window"; }
xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN && e2e_fail "the window still asks for fullscreen"
xdotool mousemove 500 380
sleep 2.5
e2e_pointer_shown || e2e_fail "the pointer hides over a window"
e2e_screenshot "$window" "$E2E_TMP/windowed.png"
[ "$(convert "$E2E_TMP/windowed.png" -format "%w x %h" info:)" = "800 x 600" ] || e2e_fail "wrong picture size"
[ "$(e2e_lit_share "$E2E_TMP/windowed.png")" != 0 ] || e2e_fail "the window shows no picture"
# Alt+Enter: covering again, and the pointer hides.
e2e_focus_and_key "$window" alt+Return
e2e_poll 5 _covers || { xwininfo -id "$window"; e2e_fail "Alt+Enter does not cover the display again"; }
xprop -id "$window" _NET_WM_STATE | grep -q FULLSCREEN || e2e_fail "no fullscreen request after Alt+Enter"
e2e_poll 4 _hidden || e2e_fail "the pointer does not hide over the covered display again"
e2e_focus_and_key "$window" F11
e2e_poll 5 _windowed || e2e_fail "F11 a second time does not make the window again"
e2e_focus_and_key "$window" F11
e2e_poll 5 _covers || e2e_fail "F11 a third time does not cover the display"
[ "$(xprop -id "$window" WM_NAME)" = 'WM_NAME(STRING) = "Window Title"' ] || e2e_fail "the title changed"

e2e_quit_with_yes "$window"
echo "PASS"
