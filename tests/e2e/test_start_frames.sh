#!/usr/bin/env bash
# show --start S steps to S as a 60 fps run would be there, without drawing,
# and then plays: its first picture in the window is, byte for byte, the frame
# a capture at 60 fps records at S. One time in each scene.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ -f "${E2E_FIRST_FRAME:-}" ] || e2e_fail "E2E_FIRST_FRAME names no library (run through ctest)"
times=(12.5 60.5 100.5)

(cd "$BIN_DIR" && ./show-capture --frames-at "$(IFS=,; echo "${times[*]}")" --png-dir "$E2E_TMP/captured") \
  >"$E2E_TMP/capture.log" 2>&1 || { cat "$E2E_TMP/capture.log" >&2; e2e_fail "show-capture failed"; }

e2e_start_xvfb 1024x768x24
for t in "${times[@]}"; do
  frame="$E2E_TMP/live-$t.rgb"
  LD_PRELOAD=$E2E_FIRST_FRAME E2E_FIRST_FRAME_FILE=$frame e2e_start_show --start "$t" --window 800x600
  started=$SECONDS
  _has_frame() { [ -s "$frame" ]; }
  e2e_poll 60 _has_frame || e2e_fail "no frame in the window for --start $t"
  echo "--start $t: first frame after $((SECONDS - started)) s"
  kill "$SHOW_PID"; wait "$SHOW_PID" 2>/dev/null; SHOW_PID=""
  [ "$(head -1 "$frame")" = "800 600" ] || e2e_fail "--start $t: the window is $(head -1 "$frame"), not 800 600"
  png=$(printf '%s/captured/frame_%07.3f.png' "$E2E_TMP" "$t")
  ffmpeg -v error -i "$png" -f rawvideo -pix_fmt rgb24 -y "$E2E_TMP/captured-$t.rgb" || e2e_fail "cannot read $png"
  tail -c +9 "$frame" >"$E2E_TMP/live-$t.pixels"
  cmp -s "$E2E_TMP/live-$t.pixels" "$E2E_TMP/captured-$t.rgb" ||
    e2e_fail "--start $t: the first frame differs from the capture's frame at $t s"
done
# Three different pictures: each run showed its own scene.
[ "$(md5sum "$E2E_TMP"/live-*.pixels | cut -d' ' -f1 | sort -u | wc -l)" -eq 3 ] ||
  e2e_fail "the frames at ${times[*]} are not three different pictures"
echo "PASS"
