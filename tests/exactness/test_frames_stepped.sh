#!/usr/bin/env bash
# Stepping through frames without drawing them must leave the show exactly
# where drawing them would: the same pictures, byte for byte, in each scene,
# from a capture that steps up to each time (the default) and one that draws
# every frame (SHOW_CAPTURE_STEP=0), and one that steps to 60.5 s and draws
# every frame from there (--from). Two frames in a row in the field of
# cubes cover a drawn frame after a drawn one, the others a drawn frame after
# stepped ones.
# Usage: test_frames_stepped.sh BIN_DIR [FPS]
# At 20 fps (the default) the run that draws everything takes about 2000
# frames; the stepped one draws five.
. "$(dirname "$0")/lib.sh"
exactness_init stepped 20 "$@"

times=12.5,39.5,60.5,60.55,100.5
count=$(tr ',' '\n' <<<"$times" | wc -l)

exactness_start stepped env -u SHOW_CAPTURE_STEP "$bin/show-capture" --fps "$fps" --frames-at "$times" \
  --png-dir "$tmp/stepped"
exactness_start drawn env SHOW_CAPTURE_STEP=0 "$bin/show-capture" --fps "$fps" --frames-at "$times" \
  --png-dir "$tmp/drawn"
# Stepped to 60.5 s and drawn from there on (--from with --frames-at).
exactness_start from env -u SHOW_CAPTURE_STEP "$bin/show-capture" --fps "$fps" --from 60.5 \
  --frames-at 60.5,60.55,100.5 --png-dir "$tmp/from"
exactness_wait stepped drawn from
exactness_keep stepped drawn from
for f in frame_060.500.png frame_060.550.png frame_100.500.png; do
  cmp -s "$tmp/from/$f" "$tmp/drawn/$f" || fail "$f differs between drawing from 60.5 s and drawing all the way"
done

exactness_same stepped drawn "$count" "stepped and drawn"
echo "$count frames at $fps fps, stepped to and drawn all the way: byte for byte the same"
