#!/usr/bin/env bash
# SHOW_RENDER_SIZE in the real program: a size whose buffers cannot be had
# (16384x16384, 2 GiB of targets, under an address-space cap of what the
# running show took at 800x600 plus 512 MiB) ends the start-up as a failed
# Direct3D start: its box, exit 1. (A value that is not a size is refused with
# the usage before the show starts: tests/e2e/test_options.sh.)
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb

unset SHOW_RENDER_SIZE
e2e_start_show
window=$(e2e_wait_window firstwindow) || exit 1
sleep 1
peak=$(awk '/^VmPeak:/ { print $2 }' "/proc/$SHOW_PID/status")
[ -n "$peak" ] || e2e_fail "no VmPeak of the running show"
e2e_quit_with_yes "$window"

export SHOW_RENDER_SIZE=16384x16384
cap=$((peak + 512 * 1024))
(ulimit -v "$cap" && cd "$BIN_DIR" && exec ./show) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
SHOW_PID=$!
e2e_answer_error_boxes
e2e_wait_exit 60
[ "$SHOW_RC" -eq 1 ] || e2e_fail "exit code $SHOW_RC under a cap of $cap KiB"
mapfile -t boxes < <(grep '^Error: ' "$E2E_TMP/show.err")
[ "${#boxes[@]}" -eq 1 ] && [ "${boxes[0]}" = "Error: Direct3D Initialization - Failed" ] ||
  e2e_fail "boxes: ${boxes[*]}"
echo "ok: targets that cannot be allocated fail the start with exit 1"
echo "PASS"
