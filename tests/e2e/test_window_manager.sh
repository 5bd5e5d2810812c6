#!/usr/bin/env bash
# The show's popup covers the display with a window manager and without one;
# it asks for fullscreen only where a manager runs to answer.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24

# The decision on SDL's X11 driver, with the root property set and removed.
out=$(SDL_VIDEODRIVER=x11 "$BIN_DIR/tests_win32" --gtest_filter='WindowManagerCheck.*' 2>&1)
echo "$out"
grep -q '^\[  PASSED  \] 1 test' <<<"$out" || e2e_fail "the X11 window manager check did not pass"
grep -q 'SKIPPED' <<<"$out" && e2e_fail "the X11 window manager check was skipped"

WM_PID=""
stop_wm() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null && wait "$WM_PID" 2>/dev/null
  e2e_cleanup
}
trap stop_wm EXIT
# evilwm is small and EWMH-aware; "fixed" is in xfonts-base.
evilwm -fn fixed >"$E2E_TMP/wm.log" 2>&1 &
WM_PID=$!
_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_poll 10 _wm_ready || { cat "$E2E_TMP/wm.log" >&2; e2e_fail "evilwm did not start"; }

e2e_start_show
window=$(e2e_wait_window show) || exit 1
_covers() {
  geometry=$(xwininfo -id "$window")
  for expected in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 1024" "Height: 768" \
                  "Map State: IsViewable"; do
    grep -q "$expected" <<<"$geometry" || return 1
  done
}
e2e_poll 10 _covers || { echo "$geometry"; e2e_fail "the window does not cover the display under evilwm"; }
state=$(xprop -id "$window" _NET_WM_STATE)
echo "$state"
grep -q '_NET_WM_STATE_FULLSCREEN' <<<"$state" || e2e_fail "no fullscreen request under a window manager"
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show stopped by itself"
echo "PASS"
