#!/usr/bin/env bash
# A signal that ends the show while its "Really?" box is up takes the box
# with it: the box's window and process are gone within a second.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb

# A killed orphan stays a zombie until init reaps it: that one is gone too.
running() { ps -o stat= -p "$*" 2>/dev/null | grep -qv '^Z'; }

gone_within_a_second() {
  _e2e_box_gone() {
    ! e2e_window_titled "Really?" >/dev/null && ! e2e_window_of_class show >/dev/null && ! running "$@"
  }
  local i
  for i in 1 2 3 4 5; do
    _e2e_box_gone "$@" && return 0
    sleep 0.2
  done
  return 1
}

for sig in TERM INT HUP; do
  # A shell starts background jobs with SIGINT ignored; a terminal's show has it.
  (cd "$BIN_DIR" && exec env --default-signal=INT,TERM,HUP ./show) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
  SHOW_PID=$!
  window=$(e2e_wait_window show) || exit 1
  e2e_focus_and_key "$window" Escape
  e2e_wait_title "Really?" >/dev/null || exit 1
  box_pids=$(ps -o pid= --ppid "$SHOW_PID" | tr -d ' ')
  [ -n "$box_pids" ] || e2e_fail "SIG$sig: no box process under the show"

  kill -s "$sig" "$SHOW_PID"
  e2e_wait_exit 10
  [ "$SHOW_RC" -eq $((128 + $(kill -l "$sig"))) ] || e2e_fail "SIG$sig: exit code $SHOW_RC"
  if ! gone_within_a_second $box_pids; then
    ps -o pid,ppid,cmd -p $box_pids >&2
    kill -KILL $box_pids 2>/dev/null
    e2e_fail "SIG$sig: the box outlived the show"
  fi
done
echo "PASS"
