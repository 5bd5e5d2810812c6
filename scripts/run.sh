#!/usr/bin/env bash
# Builds the show (Release, in build/, apart from the tests' build-tests/) and
# runs it from build/bin, where its files are. Without a display it records the
# show to build/show.mp4 instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release show show-capture
cd "$root/build/bin"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./show
fi
if [ -x ./show-capture ]; then
  echo "No display: recording the show to $root/build/show.mp4"
  ./show-capture --output "$root/build/show.mp4"
  echo "The show is in $root/build/show.mp4"
else
  echo "No display (DISPLAY is not set): start the show from a desktop session with build/bin/show" >&2
  exit 1
fi
