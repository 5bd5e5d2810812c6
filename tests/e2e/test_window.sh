#!/usr/bin/env bash
# The show's window: borderless popup titled "Window Title", covering the
# display it asked to switch to 800x600. Its X11 class is the program's,
# "show", as its desktop entry has it, and it carries the program's icon.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24
e2e_start_show
window=$(e2e_wait_window show) || exit 1

props=$(xprop -id "$window" WM_CLASS WM_NAME _MOTIF_WM_HINTS)
echo "$props"
grep -qx 'WM_CLASS(STRING) = "show", "show"' <<<"$props" || e2e_fail "wrong class"
grep -qx 'StartupWMClass=show' "$(dirname "$0")/../../packaging/show.desktop" ||
  e2e_fail "the desktop entry does not name the window's class"
# The icon as the window manager reads it: 48 x 48, the desktop icon's pixels.
icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
python3 - "$icon" "$(dirname "$0")/../../assets/icons/48x48/show.png" <<'PY' || e2e_fail "the window carries no icon, or not the show's"
import subprocess, sys
values = [int(v) for v in sys.argv[1].split("=", 1)[1].replace(",", " ").split()]
width, height, argb = values[0], values[1], values[2:]
assert (width, height) == (48, 48) and len(argb) >= 48 * 48, (width, height, len(argb))
rgba = subprocess.run(["convert", sys.argv[2], "rgba:-"], capture_output=True, check=True).stdout
for i in range(48 * 48):
    r, g, b, a = rgba[4 * i:4 * i + 4]
    assert argb[i] == (a << 24 | r << 16 | g << 8 | b), i
print("icon: 48 x 48, the desktop icon's pixels")
PY
grep -Eqx 'WM_NAME\([A-Z0-9_-]+\) = "Window Title"' <<<"$props" || e2e_fail "wrong title"
# Motif hints: flags, functions, decorations...; decorations 0 is no border.
grep -Eqx '_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x[0-9a-f]+, 0x0(, 0x[0-9a-f]+)*' <<<"$props" \
  || e2e_fail "window has decorations"

geometry=$(xwininfo -id "$window")
for expected in "Absolute upper-left X:  0" "Absolute upper-left Y:  0" "Width: 1024" "Height: 768" \
                "Map State: IsViewable"; do
  grep -q "$expected" <<<"$geometry" || { echo "$geometry"; e2e_fail "window geometry: no '$expected'"; }
done
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show stopped by itself"
echo "PASS"
