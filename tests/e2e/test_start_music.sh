#!/usr/bin/env bash
# show --start S plays the music from S: with SDL's disk audio driver the
# output is silence until the show goes live, then the music as it is from S
# seconds in (1.mp3 decoded by ffmpeg), to within a few milliseconds.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ -f "$BIN_DIR/1.mp3" ] || e2e_fail "1.mp3 is not beside the show"
start=100
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
e2e_start_xvfb
e2e_start_show --start "$start" --window
e2e_wait_window show >/dev/null || exit 1
sleep 4
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended early"
kill "$SHOW_PID"; wait "$SHOW_PID" 2>/dev/null; SHOW_PID=""

# The music from 50 ms before S, as SDL_mixer's device takes it.
ffmpeg -v error -ss "$(awk "BEGIN { print $start - 0.05 }")" -t 1.2 -i "$BIN_DIR/1.mp3" -f s16le -ac 2 -ar 44100 \
  -y "$E2E_TMP/music.raw" || e2e_fail "ffmpeg cannot decode 1.mp3"
python3 - "$E2E_TMP/audio.raw" "$E2E_TMP/music.raw" <<'PY' || e2e_fail "the music does not start at $start s"
import array, sys
heard = array.array("h", open(sys.argv[1], "rb").read())
music = array.array("h", open(sys.argv[2], "rb").read())
lead = 0.05 * 44100  # frames of music before S in music.raw
first = next((i for i, s in enumerate(heard) if abs(s) > 8), None)
if first is None:
    print("the output is silent"); sys.exit(1)
first -= first % 2
# Where in the music the first heard frames are: the least difference over
# 256 frames, searched over 100 ms around S.
window = heard[first:first + 512]
best, where = None, None
for at in range(0, len(music) - 2 * 4410 - 512, 2):
    total = 0
    for a, b in zip(window, music[at:at + 512]):
        total += abs(a - b)
        if best is not None and total >= best:
            break
    if best is None or total < best:
        best, where = total, at
    if at > 2 * (lead + 0.05 * 44100):
        break
offset_ms = (where / 2 - lead) / 44.1
# The match must hold for the next half second, not only for 256 frames.
span = 44100
diff = sum(abs(a - b) for a, b in zip(heard[first:first + span], music[where:where + span])) / span
level = sum(abs(a) for a in music[where:where + span]) / span
silent_before = all(abs(s) <= 8 for s in heard[max(0, first - 4410):first])
print(f"music from {offset_ms:+.2f} ms of S, mean difference {diff:.1f} against level {level:.1f}; "
      f"{first / 2 / 44100:.2f} s of silence before it")
sys.exit(0 if abs(offset_ms) <= 5 and diff < level / 20 and silent_before else 1)
PY
echo "PASS"
