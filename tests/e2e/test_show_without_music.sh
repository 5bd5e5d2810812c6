#!/usr/bin/env bash
# From a copy of the bin dir without 1.mp3 the show runs on, silent, with no
# message.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR"/show "$BIN_DIR"/Effects.fx "$BIN_DIR"/*.jpg "$copy"/ || e2e_fail "could not copy the bin dir"
BIN_DIR="$copy"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
e2e_start_xvfb
e2e_start_show
e2e_wait_window firstwindow >/dev/null || exit 1
sleep 8
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended without its music"
# SDL's disk driver announces itself; anything else would be the show's.
grep -v -e "SDL disk i/o audio driver" -e "Writing to file \[" "$E2E_TMP/show.err" | grep -q . &&
  e2e_fail "the show wrote to stderr"
# Without a stream the audio device may never open; if it did, it is silent.
if [ -s "$E2E_TMP/audio.raw" ]; then
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(1 if any(d) else 0)' "$E2E_TMP/audio.raw" ||
    e2e_fail "sound without a music file"
fi
echo "PASS"
