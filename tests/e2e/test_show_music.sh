#!/usr/bin/env bash
# The music plays from the end of scene loading: with SDL's disk audio
# driver, the first seconds of output are not silent.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ -f "$BIN_DIR/1.mp3" ] || e2e_fail "1.mp3 is not beside the show"
e2e_play_on_disk_audio
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended early"
[ -s "$E2E_TMP/audio.raw" ] || e2e_fail "no audio was written"
# Signed 16-bit stereo at 44.1 kHz, as the music layer opens the device.
python3 - "$E2E_TMP/audio.raw" <<'PY' || e2e_fail "the output is silent"
import array, math, sys
samples = array.array("h", open(sys.argv[1], "rb").read()[: 44100 * 2 * 2 * 6])
rms = math.sqrt(sum(s * s for s in samples) / max(len(samples), 1))
peak = max((abs(s) for s in samples), default=0)
print(f"{len(samples) // 2} frames, rms {rms:.1f}, peak {peak}")
sys.exit(0 if rms > 100 and peak > 1000 else 1)
PY
e2e_expect_quiet_on_disk_audio
echo "PASS"
