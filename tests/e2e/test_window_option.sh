#!/usr/bin/env bash
# --window [WxH] and SHOW_WINDOW: a normal window of that size instead of one
# covering the display, with the picture drawn in it. Each case is a new show
# on a 1024x768 display; Esc and Yes end it with 0.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb 1024x768x24

# arguments | environment (NAME=value, or empty) | window size
cases=(
  "--window 640x480||640x480"
  "--window||800x600"
  "|SHOW_WINDOW=1000x700|1000x700"
  "--window=320x200|SHOW_WINDOW=1000x700|320x200"
)
for row in "${cases[@]}"; do
  IFS='|' read -r args environment size <<<"$row"
  [ -n "$environment" ] && export "${environment?}"
  # shellcheck disable=SC2086  # the arguments split on spaces on purpose
  e2e_start_show $args
  [ -n "$environment" ] && unset "${environment%%=*}"
  window=$(e2e_wait_window show) || exit 1
  _e2e_sized() {
    geometry=$(xwininfo -id "$window")
    grep -q "Width: ${size%x*}$" <<<"$geometry" && grep -q "Height: ${size#*x}$" <<<"$geometry" &&
      grep -q "Map State: IsViewable" <<<"$geometry"
  }
  e2e_poll 20 _e2e_sized || { echo "$geometry"; e2e_fail "'$args' $environment: the window is not $size"; }
  # Motif hints, where SDL writes them: decorations 0 would be a borderless popup.
  xprop -id "$window" _MOTIF_WM_HINTS | grep -Eq '= 0x2, 0x[0-9a-f]+, 0x0' &&
    e2e_fail "'$args' $environment: the window has no decorations"
  sleep 3
  e2e_screenshot "$window" "$E2E_TMP/shot.png"
  share=$(e2e_lit_share "$E2E_TMP/shot.png")
  awk -v s="$share" 'BEGIN { exit !(s > 0.001) }' || e2e_fail "'$args' $environment: the window is black ($share)"
  e2e_quit_with_yes "$window"
  echo "ok: '$args' $environment: $size, lit share $share"
done
echo "PASS"
