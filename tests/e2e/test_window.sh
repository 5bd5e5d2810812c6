#!/usr/bin/env bash
# The show's window: borderless popup of class "firstwindow", titled
# "Window Title", covering the display it asked to switch to 800x600.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24
e2e_start_show
window=$(e2e_wait_window firstwindow) || exit 1

props=$(xprop -id "$window" WM_CLASS WM_NAME _MOTIF_WM_HINTS)
echo "$props"
grep -qx 'WM_CLASS(STRING) = "firstwindow", "firstwindow"' <<<"$props" || e2e_fail "wrong class"
grep -Eqx 'WM_NAME\([A-Z0-9_-]+\) = "Window Title"' <<<"$props" || e2e_fail "wrong title"
# Motif hints: flags, functions, decorations...; decorations 0 is no border.
grep -Eqx '_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x[0-9a-f]+, 0x0(, 0x[0-9a-f]+)*' <<<"$props" \
  || e2e_fail "window has decorations"

geometry=$(xwininfo -id "$window")
for expected in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 1024" "Height: 768" \
                "Map State: IsViewable"; do
  grep -q "$expected" <<<"$geometry" || { echo "$geometry"; e2e_fail "window geometry: no '$expected'"; }
done
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show stopped by itself"
echo "PASS"
