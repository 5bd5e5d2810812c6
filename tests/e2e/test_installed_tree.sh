#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a show that starts from any
# folder (here /, by the desktop entry's command on the PATH), finds its data
# in share/show and draws; the desktop entry validates, the icons decode with
# transparent corners, and the man pages render without a warning.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
build=$(cd "$BIN_DIR/.." && pwd)
prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }

expected=(
  bin/show bin/show-capture
  share/show/Effects.fx share/show/1.mp3 share/show/chinito.jpg share/show/c1.jpg share/show/w8.jpg
  share/show/f1.jpg share/show/f2.jpg share/show/f3.jpg share/show/f4.jpg share/show/sirius-5.jpg
  share/applications/show.desktop
  share/icons/hicolor/48x48/apps/show.png share/icons/hicolor/128x128/apps/show.png
  share/icons/hicolor/256x256/apps/show.png
  share/man/man6/show.6.gz share/man/man1/show-capture.1.gz
)
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || e2e_fail "not installed: $f"; done
extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[ -z "$extra" ] || e2e_fail "installed besides: $extra"

desktop-file-validate "$prefix/share/applications/show.desktop" || e2e_fail "the desktop entry does not validate"
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/show.desktop")
[ "$exec_line" = show ] || e2e_fail "the desktop entry runs '$exec_line'"
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/show.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || e2e_fail "icon $size: not ${size}x${size}"
  corner=$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)
  middle=$(convert "$icon" -format "%[fx:p{$((size / 2)),$((size / 2))}.a]" info:)
  [ "$corner" = 0 ] && [ "$middle" = 1 ] || e2e_fail "icon $size: corner alpha $corner, middle alpha $middle"
done
for page in man6/show.6.gz man1/show-capture.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || e2e_fail "$page: $warnings"
done
MANWIDTH=80 man -l "$prefix/share/man/man6/show.6.gz" 2>/dev/null | grep -q -- "--fps" || e2e_fail "show(6) has no --fps"

# The desktop entry's command, from /, with no data beside the executable.
e2e_start_xvfb
(cd / && PATH="$prefix/bin:$PATH" exec $exec_line) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err" &
SHOW_PID=$!
window=$(e2e_wait_window show) || exit 1
sleep 4
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the installed show stopped"
e2e_screenshot "$window" "$E2E_TMP/shot.png"
share=$(e2e_lit_share "$E2E_TMP/shot.png")
awk -v s="$share" 'BEGIN { exit !(s > 0.001) }' || e2e_fail "the installed show draws black ($share)"
[ -s "$E2E_TMP/show.err" ] && e2e_fail "the installed show wrote to stderr"
e2e_quit_with_yes "$window"
echo "PASS (lit share $share)"
