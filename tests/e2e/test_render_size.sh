#!/usr/bin/env bash
# SHOW_RENDER_SIZE in the real program. A value that is not a size is one
# warning line and the show runs as always (the --render-size option is
# refused with the usage instead: test_options.sh). A size whose buffers cannot
# be had (16384x16384, 2 GiB of targets, under an address-space cap of what the
# running show took at 800x600 plus 512 MiB) ends the start-up as a failed
# Direct3D start: its box, exit 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb

export SHOW_RENDER_SIZE=801x600
e2e_start_show
window=$(e2e_wait_window firstwindow) || exit 1
sleep 1
peak=$(awk '/^VmPeak:/ { print $2 }' "/proc/$SHOW_PID/status")
[ -n "$peak" ] || e2e_fail "no VmPeak of the running show"
e2e_quit_with_yes "$window"
grep -q '^show: SHOW_RENDER_SIZE=801x600 is not native nor an even WxH .*; ignored$' "$E2E_TMP/show.err" ||
  e2e_fail "no warning naming the value"
# The question's box is written to stderr too.
lines=$(grep -v '^Really?: ' "$E2E_TMP/show.err" | grep -c .)
[ "$lines" -eq 1 ] || e2e_fail "$lines lines on stderr, expected the one warning"
echo "ok: a malformed size is one line, and the show runs"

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
