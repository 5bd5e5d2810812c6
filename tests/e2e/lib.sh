# Shared helpers of the end-to-end tests; source it, then call e2e_init "$1".
#   e2e_start_xvfb [WxHxD]     private X server on a free display (DISPLAY is set)
#   e2e_start_show [ARG...]     runs ./show from the bin dir (SHOW_PID, output in $E2E_TMP/show.err)
#   e2e_log_swaps               the shows started after it log each buffer swap's time (ns) in
#                               $E2E_TMP/swaps, one line each
#   e2e_wait_window CLASS       prints the id of the first window of that X11 class
#   e2e_wait_title TITLE        prints the id of the first window with that exact title
#   e2e_wait_gone TITLE         waits until no window has that title
#   e2e_focus_and_key ID KEY    focuses a window and presses a key (xdotool names)
#   e2e_screenshot ID FILE      saves what a window shows (PNG, ImageMagick's import)
#   e2e_lit_share FILE          share of a picture brighter than a tenth of full scale (0..1)
#   e2e_close_window ID         asks a window to close, as a window manager's close button does
#   e2e_wait_exit SECONDS       waits for the show to end; sets SHOW_RC
#   e2e_quit_with_yes ID        Esc in the show's window, Return (Yes) in the question; exit 0
#   e2e_fail MESSAGE            prints the show's stderr and exits 1
#   e2e_answer_error_boxes      presses Return in each "Error" box until the show has ended
#   e2e_run_to_end              runs the show under Xvfb until it ends: exit 0, after 120 s
#                               at the least (E2E_ELAPSED, in seconds)
#   e2e_play_on_disk_audio      runs the show under Xvfb, audio into $E2E_TMP/audio.raw,
#                               for 8 s after its window shows
#   e2e_expect_quiet_on_disk_audio  fails if the show, not SDL's disk driver, wrote to stderr
#   e2e_start_window_manager    runs evilwm on the private X server until the test ends
#   e2e_pointer_shown           true when the pointer shows a visible cursor (XFixes)
#   e2e_swap_count              how many swaps the log holds so far
# Everything started here is stopped on exit.

set -uo pipefail

E2E_TMP=""
XVFB_PID=""
SHOW_PID=""
SHOW_RC=""
E2E_ELAPSED=""

E2E_WM_PID=""

e2e_cleanup() {
  if [ -n "$E2E_WM_PID" ] && kill -0 "$E2E_WM_PID" 2>/dev/null; then
    kill "$E2E_WM_PID" 2>/dev/null
    wait "$E2E_WM_PID" 2>/dev/null
  fi
  if [ -n "$SHOW_PID" ] && kill -0 "$SHOW_PID" 2>/dev/null; then
    kill "$SHOW_PID" 2>/dev/null
    wait "$SHOW_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
}

e2e_init() {
  BIN_DIR=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
  [ -x "$BIN_DIR/show" ] || { echo "no show in $BIN_DIR" >&2; exit 1; }
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  # The show must pick its own video and audio, as on a desktop.
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  export LIBGL_ALWAYS_SOFTWARE=1
}

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$E2E_TMP" ] && [ -f "$E2E_TMP/show.err" ]; then
    echo "--- show stderr ---" >&2
    cat "$E2E_TMP/show.err" >&2
  fi
  exit 1
}

e2e_start_xvfb() {
  local screen=${1:-800x600x24}
  # -displayfd lets the server pick a free display, so tests can run in parallel;
  # -noreset keeps atoms and properties when the last client goes.
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp 3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$E2E_TMP/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
    sleep 0.1
  done
  [ -s "$E2E_TMP/display" ] || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$(head -1 "$E2E_TMP/display")"
  # SDL writes its borderless hint only when a window manager has made the
  # atom; there is none here, so make it as one would.
  xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 || e2e_fail "no X server on $DISPLAY"
}

e2e_start_show() {
  (cd "$BIN_DIR" && exec ./show "$@") >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
  SHOW_PID=$!
}

e2e_log_swaps() {
  [ -f "${E2E_SWAP_LOG:-}" ] || e2e_fail "E2E_SWAP_LOG names no library (run through ctest)"
  export LD_PRELOAD=$E2E_SWAP_LOG E2E_SWAP_LOG_FILE=$E2E_TMP/swaps
}

# Polls `command` (a function) every 0.2 s for up to `seconds`.
e2e_poll() {
  local seconds=$1
  shift
  local i
  for i in $(seq $((seconds * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

e2e_window_of_class() { xdotool search --class "^$1\$" 2>/dev/null | head -1 | grep .; }

e2e_wait_window() {
  local id=""
  _e2e_try_class() { id=$(e2e_window_of_class "$1"); }
  e2e_poll 60 _e2e_try_class "$1" || e2e_fail "no window of class $1"
  echo "$id"
}

# xdotool cannot read SDL's UTF-8 window names; xwininfo can.
e2e_window_titled() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t { print $1; exit }' | grep .
}

e2e_wait_title() {
  local id=""
  _e2e_try_title() { id=$(e2e_window_titled "$1"); }
  e2e_poll 30 _e2e_try_title "$1" || e2e_fail "no window titled '$1'"
  echo "$id"
}

e2e_wait_gone() {
  _e2e_gone() { ! e2e_window_titled "$1" >/dev/null; }
  e2e_poll 30 _e2e_gone "$1" || e2e_fail "window '$1' is still there"
}

e2e_focus_and_key() {
  xdotool windowfocus --sync "$1" && xdotool key "$2" || e2e_fail "could not press $2 in window $1"
}

e2e_screenshot() {
  import -window "$1" "$2" || e2e_fail "no screenshot of window $1"
}

# The finale's stars are small points on black: a few tenths of a percent is a lit frame.
e2e_lit_share() { convert "$1" -colorspace Gray -threshold 10% -format "%[fx:mean]" info:; }

# WM_DELETE_WINDOW through libX11 (there is no window manager to ask).
e2e_close_window() {
  python3 - "$1" <<'PY' || e2e_fail "could not ask window $1 to close"
import ctypes, ctypes.util, os, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(os.environ["DISPLAY"].encode())
if not display:
    sys.exit(1)
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = int(sys.argv[1], 0)
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x.XSendEvent(display, event.client.window, 0, 0, ctypes.byref(event)):
    sys.exit(1)
x.XFlush(display)
PY
}

e2e_wait_exit() {
  local seconds=$1
  _e2e_ended() { ! kill -0 "$SHOW_PID" 2>/dev/null; }
  e2e_poll "$seconds" _e2e_ended || e2e_fail "the show still runs after $seconds s"
  wait "$SHOW_PID"
  SHOW_RC=$?
  SHOW_PID=""
}

e2e_answer_error_boxes() {
  local i id
  for i in $(seq 300); do
    kill -0 "$SHOW_PID" 2>/dev/null || return 0
    if id=$(e2e_window_titled "Error"); then
      timeout 5 xdotool windowfocus --sync "$id" key Return 2>/dev/null
    fi
    sleep 0.2
  done
}

e2e_quit_with_yes() {
  e2e_focus_and_key "$1" Escape
  local box
  box=$(e2e_wait_title "Really?") || exit 1
  e2e_focus_and_key "$box" Return
  e2e_wait_exit 60
  [ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC after Yes"
}

e2e_run_to_end() {
  e2e_start_xvfb
  local started=$SECONDS
  e2e_start_show
  e2e_wait_window show >/dev/null || exit 1
  e2e_wait_exit 300
  E2E_ELAPSED=$((SECONDS - started))
  [ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC"
  [ "$E2E_ELAPSED" -ge 120 ] || e2e_fail "ended after $E2E_ELAPSED s, before the show's end"
}

e2e_play_on_disk_audio() {
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/audio.raw"
  e2e_start_xvfb
  e2e_start_show
  e2e_wait_window show >/dev/null || exit 1
  sleep 8
}

e2e_expect_quiet_on_disk_audio() {
  # SDL's disk driver announces itself; anything else would be the show's.
  grep -v -e "SDL disk i/o audio driver" -e "Writing to file \[" "$E2E_TMP/show.err" | grep -q . &&
    e2e_fail "the show wrote to stderr"
}

e2e_start_window_manager() {
  # evilwm is small and EWMH-aware; "fixed" is in xfonts-base.
  evilwm -fn fixed >"$E2E_TMP/wm.log" 2>&1 &
  E2E_WM_PID=$!
  _e2e_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  e2e_poll 10 _e2e_wm_ready || { cat "$E2E_TMP/wm.log" >&2; e2e_fail "evilwm did not start"; }
}

# The cursor the server shows where the pointer is: SDL's hidden one has no opaque pixel.
e2e_pointer_shown() {
  python3 - <<'PY'
import ctypes, os, sys

class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

x = ctypes.CDLL("libX11.so.6")  # by soname: find_library would run ldconfig each time
fixes = ctypes.CDLL("libXfixes.so.3")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
fixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(os.environ["DISPLAY"].encode())
image = fixes.XFixesGetCursorImage(display) if display else None
if not image:
    sys.exit(2)
image = image.contents
sys.exit(0 if any(image.pixels[i] >> 24 for i in range(image.width * image.height)) else 1)
PY
}

e2e_swap_count() {
  if [ -f "$E2E_TMP/swaps" ]; then wc -l <"$E2E_TMP/swaps"; else echo 0; fi
}
