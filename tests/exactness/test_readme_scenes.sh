#!/usr/bin/env bash
# The README's pictures of the three scenes (docs/scenes/) are what the
# capture draws today: the frames at 12, 60 and 100 s at 60 fps, 400x300, the
# same PNG files byte for byte. After a change that moves a pixel on purpose:
#   show-capture --frames-at 12,60,100 --size 400x300 --png-dir DIR
# and commit DIR's frame_012.000.png, frame_060.000.png and frame_100.000.png
# as first-12s.png, second-60s.png and finale-100s.png.
# Usage: test_readme_scenes.sh BIN_DIR
. "$(dirname "$0")/lib.sh"
exactness_init readme-scenes 60 "$@"
scenes=$(cd "$(dirname "$0")/../../docs/scenes" && pwd) || fail "no docs/scenes"

exactness_start capture "$bin/show-capture" --fps 60 --size 400x300 --frames-at 12,60,100 --png-dir "$tmp/capture"
exactness_wait capture
exactness_keep capture

for pair in frame_012.000.png:first-12s.png frame_060.000.png:second-60s.png frame_100.000.png:finale-100s.png; do
  made=${pair%%:*} committed=${pair#*:}
  [ -s "$tmp/capture/$made" ] || fail "the capture wrote no $made"
  cmp -s "$tmp/capture/$made" "$scenes/$committed" ||
    fail "docs/scenes/$committed differs from the capture's $made: the frames changed (see this script's head)"
done
echo "PASS"
