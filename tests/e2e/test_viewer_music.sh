#!/usr/bin/env bash
# Space pauses the music and M mutes it, heard through SDL's disk audio
# driver against 1.mp3 decoded by the same decoder (libmpg123, as SDL_mixer
# uses it): the output is the music up to the pause, silence while paused,
# then the music again from the very sample where it stopped; muted, it is
# silence while the music goes on, and back it comes at the later place.
# Under a window manager, as a desktop runs it.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
[ -f "$BIN_DIR/1.mp3" ] || e2e_fail "1.mp3 is not beside the show"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
e2e_start_xvfb
e2e_start_window_manager
e2e_start_show
window=$(e2e_wait_window show) || exit 1
# The music starts when the scenes are loaded, after the window shows.
_music() { [ "$(stat -c %s "$E2E_TMP/audio.raw" 2>/dev/null || echo 0)" -gt $((44100 * 4 * 2)) ]; }
e2e_poll 30 _music || e2e_fail "no sound was written"
sleep 1
e2e_focus_and_key "$window" space
sleep 2
e2e_focus_and_key "$window" space
sleep 2
e2e_focus_and_key "$window" m
sleep 2
e2e_focus_and_key "$window" m
sleep 2
e2e_quit_with_yes "$window"

python3 - "$BIN_DIR/1.mp3" "$E2E_TMP/audio.raw" <<'PY' || e2e_fail "the music did not pause, mute and go on as it should"
import ctypes, sys

FRAME, RATE = 4, 44100  # signed 16-bit stereo, as the music layer opens the device

def decode(path):
    m = ctypes.CDLL("libmpg123.so.0")
    m.mpg123_new.restype = ctypes.c_void_p
    m.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    m.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    m.mpg123_format_none.argtypes = [ctypes.c_void_p]
    m.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
    m.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
    m.mpg123_init()
    handle = m.mpg123_new(None, ctypes.byref(ctypes.c_int()))
    if m.mpg123_open(handle, path.encode()) != 0:
        sys.exit("libmpg123 cannot open " + path)
    m.mpg123_format_none(handle)
    m.mpg123_format(handle, RATE, 2, 0xD0)  # MPG123_STEREO, MPG123_ENC_SIGNED_16
    buffer, done, pcm = ctypes.create_string_buffer(1 << 16), ctypes.c_size_t(), bytearray()
    while True:
        result = m.mpg123_read(handle, buffer, len(buffer), ctypes.byref(done))
        pcm += buffer.raw[:done.value]
        if result not in (0, -11):  # MPG123_OK, MPG123_NEW_FORMAT
            return bytes(pcm)

def same_for(a, a0, b, b0):
    """How many bytes a[a0:] and b[b0:] have in common from their start."""
    lo, hi = 0, min(len(a) - a0, len(b) - b0)
    while lo < hi:
        mid = (lo + hi + 1) // 2
        lo, hi = (mid, hi) if a[a0:a0 + mid] == b[b0:b0 + mid] else (lo, mid - 1)
    return lo - lo % FRAME

def silence_from(a, at):
    end = at
    while end < len(a) and not any(a[end:end + FRAME]):
        end += FRAME
    return end

def found_near(probe, music, expected, label):
    """Where in the music `probe` is, within a quarter second of `expected`: frames off."""
    window = RATE * FRAME // 4
    at = music.find(probe, max(expected - window, 0), expected + window + len(probe))
    if at < 0:
        sys.exit(f"{label}: the music after it is not the music near where it should be")
    return (at - expected) // FRAME

music, heard = decode(sys.argv[1]), open(sys.argv[2], "rb").read()
probe_at = RATE * FRAME // 2
start = heard.find(music[probe_at:probe_at + 8192])
if start < 0 or (start - probe_at) % FRAME:
    sys.exit("the output is not the music")
start -= probe_at
played = same_for(heard, start, music, 0)  # up to the pause
resumed = silence_from(heard, start + played)
paused = (resumed - start - played) / FRAME / RATE
print(f"music from {start // FRAME} frames in; {played / FRAME / RATE:.3f} s, then {paused:.3f} s of silence")
if not 1.0 < paused < 4.0:
    sys.exit(f"paused for {paused:.3f} s, not about 2 s")
off = found_near(heard[resumed:resumed + 8192], music, played, "the pause")
print(f"resumed {off} frames from where it stopped")
if abs(off) > 32:
    sys.exit(f"the music went on {off} frames from where it stopped")
played_on = same_for(heard, resumed, music, played + off * FRAME)
muted_at = resumed + played_on
unmuted = silence_from(heard, muted_at)
muted = (unmuted - muted_at) / FRAME / RATE
print(f"then {played_on / FRAME / RATE:.3f} s of music and {muted:.3f} s of silence")
if not 1.0 < muted < 4.0:
    sys.exit(f"muted for {muted:.3f} s, not about 2 s")
# Muted, the music kept its time: it comes back as far on as the silence was long.
expected = played + off * FRAME + played_on + (unmuted - muted_at)
off = found_near(heard[unmuted:unmuted + 8192], music, expected, "the mute")
print(f"unmuted {off} frames from where the music had gone on to")
if abs(off) > 32:
    sys.exit(f"after the mute the music is {off} frames from where it had gone on to")
PY
echo "PASS"
