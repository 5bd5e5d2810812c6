#!/usr/bin/env bash
# The real show with its real files: a screenshot inside each of the three
# scenes (about 12, 60 and 100 s of show time) shows a lit picture, and no two
# scenes look alike. Set SHOW_E2E_SHOTS to a directory to keep the pictures.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
for f in Effects.fx 1.mp3 chinito.jpg c1.jpg w8.jpg f1.jpg f2.jpg f3.jpg f4.jpg sirius-5.jpg; do
  [ -f "$BIN_DIR/$f" ] || e2e_fail "$f is not beside the show"
done
e2e_start_xvfb
e2e_start_show
window=$(e2e_wait_window show) || exit 1
# The clock starts once the scene is loaded, a moment after the window shows.
start=$SECONDS

shots=()
for at in 12 60 100; do
  while [ $((SECONDS - start)) -lt "$at" ]; do sleep 0.5; done
  kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended before $at s"
  shot="$E2E_TMP/scene_at_${at}s.png"
  e2e_screenshot "$window" "$shot"
  [ -n "${SHOW_E2E_SHOTS:-}" ] && mkdir -p "$SHOW_E2E_SHOTS" && cp "$shot" "$SHOW_E2E_SHOTS/"
  share=$(e2e_lit_share "$shot")
  echo "at ${at}s: lit share $share"
  awk -v s="$share" 'BEGIN { exit !(s > 0.001) }' || e2e_fail "the picture at $at s is black (lit share $share)"
  shots+=("$shot")
done

# Different scenes, different pictures: the mean difference is well above noise.
for pair in "0 1" "1 2" "0 2"; do
  set -- $pair
  diff=$(compare -metric RMSE "${shots[$1]}" "${shots[$2]}" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
  awk -v d="$diff" 'BEGIN { exit !(d > 0.02) }' || e2e_fail "scenes $1 and $2 look the same (RMSE $diff)"
done
[ -s "$E2E_TMP/show.err" ] && e2e_fail "the show wrote to stderr"
echo "PASS"
