#!/usr/bin/env bash
# Draw merging must not change a pixel: the same 20 frames, spread over the
# three scenes, captured with merging (the default) and with
# SHOW_DRAW_MERGING=0, are the same PNG files byte for byte.
# Usage: test_frames_merged_unmerged.sh BIN_DIR [FPS]
# The stepped clock runs at FPS frames per show second (default 20, which
# keeps the run short on two cores; both captures use the same one, so the
# scenes are the same on both sides). At 20 the emitters are as full as at
# 60 (1,234 draws a frame at 12 s); the finale's stream is thinner (about 50
# draws instead of 190). Set SHOW_EXACTNESS_KEEP to a directory
# to keep the pictures.
. "$(dirname "$0")/lib.sh"
exactness_init exactness 20 "$@"

# Seven times in the first scene, seven in the second, six in the finale:
# early ones while the emitters fill, late ones with the field camera in its
# last phases and the finale's stream full.
times=1.5,4,9,15,22,31,39.5,40.5,44,51,58,65,72,79.5,80.5,86,94,101,110,119.5
count=$(tr ',' '\n' <<<"$times" | wc -l)

# Both at once: they share nothing but the bin dir, which they only read.
exactness_start merged env -u SHOW_DRAW_MERGING "$bin/show-capture" --fps "$fps" --frames-at "$times" \
  --png-dir "$tmp/merged"
exactness_start unmerged env SHOW_DRAW_MERGING=0 "$bin/show-capture" --fps "$fps" --frames-at "$times" \
  --png-dir "$tmp/unmerged"
exactness_wait merged unmerged
exactness_keep merged unmerged

exactness_same merged unmerged "$count" "merged and unmerged drawing"
echo "$count frames at $fps fps, merged and unmerged: byte for byte the same"
