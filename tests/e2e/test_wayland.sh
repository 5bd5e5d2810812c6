#!/usr/bin/env bash
# Under a Wayland compositor (weston's X11 backend on Xvfb, SDL's Wayland
# driver, no X display for the show) the show draws its frames and Esc asks
# its question through zenity; the frames wait for the answer. The question
# closed without a button (Escape in the box) is a No: the show goes on.
# Return picks Yes and the show ends with 0. Without zenity Esc is a No, in
# one line on stderr, and the show goes on. On weston's headless backend,
# which offers no input seat, the show says so in one line and exits with 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
command -v weston >/dev/null || e2e_fail "no weston (scripts/packages.txt)"
command -v zenity >/dev/null || e2e_fail "no zenity (scripts/packages.txt)"
WESTON_PID=""
trap '[ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; e2e_cleanup' EXIT
export XDG_RUNTIME_DIR=$E2E_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_weston() {  # start_weston BACKEND SOCKET
  weston --backend="$1" --socket="$2" --width=800 --height=600 --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
  WESTON_PID=$!
  _socket() { [ -S "$XDG_RUNTIME_DIR/$2" ]; }
  e2e_poll 30 _socket "$1" "$2" || { cat "$E2E_TMP/weston.log" >&2; e2e_fail "weston ($1) did not start"; }
}

start_show_on_wayland() {  # start_show_on_wayland SOCKET
  (unset DISPLAY; cd "$BIN_DIR" && WAYLAND_DISPLAY=$1 SDL_VIDEODRIVER=wayland exec ./show) \
    >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
  SHOW_PID=$!
}

swaps() { [ -f "$E2E_TMP/swaps" ] && wc -l <"$E2E_TMP/swaps" || echo 0; }
question() { pgrep -a -P "$SHOW_PID" zenity | grep -qF -- "--title Really?"; }
no_question() { ! question; }
# Weston gives the keyboard back to no one when a box closes: a click on the
# show, which fills the output, gives it the keyboard again.
click_show() { xdotool mousemove --window "$output" 400 300 click 1 || e2e_fail "could not click in weston"; }
# A busy weston can drop a key that comes right after it got the X focus:
# click and press again until the question is up. A late first Esc would only
# close an early box as a No, and the next press asks again.
ask() {
  local attempt
  for attempt in 1 2 3 4; do
    click_show
    sleep 1
    e2e_focus_and_key "$output" Escape
    e2e_poll 8 question && return 0
  done
  return 1
}

e2e_start_xvfb 800x600x24
start_weston x11-backend.so show-e2e
_output() { output=$(xwininfo -root -tree | awk '/ "Weston Compositor/ { print $1; exit }' | grep .); }
e2e_poll 30 _output || { cat "$E2E_TMP/weston.log" >&2; xwininfo -root -tree >&2; e2e_fail "no weston window"; }
e2e_log_swaps
start_show_on_wayland show-e2e
_drawn() { [ "$(swaps)" -ge 30 ]; }
e2e_poll 60 _drawn || e2e_fail "fewer than 30 frames drawn under Wayland"

ask || e2e_fail "Esc asked nothing"
grep -qx "Really?: Are you sure you want to exit?" "$E2E_TMP/show.err" || e2e_fail "no question on stderr"
sleep 1
before=$(swaps)
sleep 1
[ "$(swaps)" -eq "$before" ] || e2e_fail "frames went on while the question was open"

# The box's own Escape closes it without a button.
sleep 1
e2e_focus_and_key "$output" Escape
e2e_poll 30 no_question || e2e_fail "the box did not close"
after=$(swaps)
_going_on() { [ "$(swaps)" -gt $((after + 10)) ]; }
e2e_poll 30 _going_on || e2e_fail "the show did not go on after the box was closed"
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended when the box was closed"

kill "$SHOW_PID"
wait "$SHOW_PID" 2>/dev/null

# Yes, in a fresh show: weston hands the keyboard back after a box at its own
# pace, which a loaded machine stretches past any fixed wait.
rm -f "$E2E_TMP/swaps"
start_show_on_wayland show-e2e
e2e_poll 60 _drawn || e2e_fail "fewer than 30 frames drawn under Wayland the second time"
ask || e2e_fail "Esc asked nothing the second time"
sleep 1
e2e_focus_and_key "$output" Return
e2e_wait_exit 60
[ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC after Yes"
echo "ok: x11 backend"

# Without zenity no box can be asked: Esc is then a No, said in one line.
rm -f "$E2E_TMP/swaps"
(unset DISPLAY; cd "$BIN_DIR" && PATH=/nonexistent WAYLAND_DISPLAY=show-e2e SDL_VIDEODRIVER=wayland exec ./show) \
  >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
SHOW_PID=$!
e2e_poll 60 _drawn || e2e_fail "fewer than 30 frames drawn without zenity"
_said_no() { grep -q "^(the box gave no answer: .*; taken as No)$" "$E2E_TMP/show.err"; }
said_no=""
for attempt in 1 2 3 4; do
  click_show
  sleep 1
  e2e_focus_and_key "$output" Escape
  e2e_poll 8 _said_no && said_no=1 && break
done
[ -n "$said_no" ] || e2e_fail "without zenity, Esc did not end as a No"
after=$(swaps)
e2e_poll 30 _going_on || e2e_fail "the show did not go on without zenity"
kill "$SHOW_PID"
wait "$SHOW_PID" 2>/dev/null
SHOW_PID=""
echo "ok: no zenity"
kill "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null
WESTON_PID=""

start_weston headless-backend.so show-e2e-headless
start_show_on_wayland show-e2e-headless
e2e_wait_exit 60
[ "$SHOW_RC" -eq 1 ] || e2e_fail "exit code $SHOW_RC without a seat"
head -1 "$E2E_TMP/show.err" | grep -q "^The Wayland compositor offers no input seat" ||
  e2e_fail "first line '$(head -1 "$E2E_TMP/show.err")'"
echo "ok: headless backend"
echo "PASS"
