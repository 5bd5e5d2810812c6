#!/usr/bin/env bash
# From a copy of the bin dir without 1.mp3 the show runs on, silent, after one
# line that says so.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR"/show "$BIN_DIR"/Effects.fx "$BIN_DIR"/*.jpg "$copy"/ || e2e_fail "could not copy the bin dir"
BIN_DIR="$copy"
e2e_play_on_disk_audio
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended without its music"
line="1.mp3: warning: cannot open the file: No such file or directory (looked in $copy and $E2E_TMP/share/show); the show plays silently"
[ "$(grep -c -x -F "$line" "$E2E_TMP/show.err")" -eq 1 ] || e2e_fail "not one line for the missing 1.mp3"
grep -v -x -F "$line" "$E2E_TMP/show.err" >"$E2E_TMP/rest.err"
mv "$E2E_TMP/rest.err" "$E2E_TMP/show.err"
e2e_expect_quiet_on_disk_audio
# Without a stream the audio device may never open; if it did, it is silent.
if [ -s "$E2E_TMP/audio.raw" ]; then
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(1 if any(d) else 0)' "$E2E_TMP/audio.raw" ||
    e2e_fail "sound without a music file"
fi
echo "PASS"
