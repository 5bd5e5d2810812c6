#!/usr/bin/env bash
# The command line, read before the show starts: --help and --version answer
# on stdout with 0; a bad option prints the usage on stderr and exits with 2,
# before any window (no display is needed for any of it). A bad variable is
# one warning line, and the show starts as without it (here it then finds no
# display: exit 1).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset DISPLAY SHOW_WINDOW SHOW_FPS SHOW_START SHOW_RENDER_SIZE

run() { (cd "$BIN_DIR" && exec timeout 20 ./show "$@") >"$E2E_TMP/out" 2>"$E2E_TMP/err"; }

run --help
[ $? -eq 0 ] || e2e_fail "--help: exit code not 0"
for word in "Usage: show" --window --fps --start --render-size --version \
            SHOW_WINDOW SHOW_FPS SHOW_START SHOW_RENDER_SIZE \
            "show-capture --output show.mp4"; do
  grep -qF -- "$word" "$E2E_TMP/out" || e2e_fail "--help does not name $word"
done
[ -s "$E2E_TMP/err" ] && e2e_fail "--help wrote to stderr"

run --version
[ $? -eq 0 ] || e2e_fail "--version: exit code not 0"
grep -Eqx 'show [0-9]+\.[0-9]+\.[0-9]+' "$E2E_TMP/out" || e2e_fail "--version printed '$(cat "$E2E_TMP/out")'"
[ "$(wc -l <"$E2E_TMP/out")" -eq 1 ] || e2e_fail "--version printed more than one line"

# arguments | environment (NAME=value, or empty) | what the first line must name
bad=(
  "--bogus||--bogus"
  "--window 640||640"
  "--window 640x0||640x0"
  "--window=axb||axb"
  "--fps||--fps"
  "--fps fast||fast"
  "--fps -5||-5"
  "--render-size||--render-size"
  "--render-size 12||12"
  "stray||stray"
  "--help=me||--help"
  "--render-size 801x600|SHOW_RENDER_SIZE=800x600|801x600"
  "--fps often|SHOW_FPS=60|often"
  "--fps 0.001||0.001"
  "--fps 1e-300||1e-300"
  "--fps nan||nan"
  "--fps inf||inf"
  "--fps 1001||1001"
  "--start 121||121"
)
for row in "${bad[@]}"; do
  IFS='|' read -r args environment names <<<"$row"
  # shellcheck disable=SC2086  # the arguments split on spaces on purpose
  if [ -n "$environment" ]; then
    (export "${environment?}"; run $args)
  else
    run $args
  fi
  rc=$?
  [ "$rc" -eq 2 ] || e2e_fail "'$args' $environment: exit code $rc, not 2"
  [ -s "$E2E_TMP/out" ] && e2e_fail "'$args' $environment: wrote to stdout"
  head -1 "$E2E_TMP/err" | grep -qF -- "$names" || e2e_fail "'$args' $environment: first line '$(head -1 "$E2E_TMP/err")'"
  grep -q "^Usage: show" "$E2E_TMP/err" || e2e_fail "'$args' $environment: no usage on stderr"
  grep -q "Error" "$E2E_TMP/err" && e2e_fail "'$args' $environment: the show started"
  echo "ok: '$args' $environment"
done
# A value of 120 KB, and bytes that are not UTF-8, are echoed cut and escaped.
huge=$(head -c 122880 /dev/zero | tr '\0' 7)
run --fps "$huge"
rc=$?
line=$(head -1 "$E2E_TMP/err")
[ "$rc" -eq 2 ] || e2e_fail "a 120 KB --fps: exit code $rc, not 2"
[ "${#line}" -lt 200 ] || e2e_fail "a 120 KB --fps: a first line of ${#line} characters"
fps_rule="is not a number of frames a second: 0 (no cap) or 1 to 1000"
[ "$line" = "show: --fps: '$(printf '7%.0s' {1..60})...' $fps_rule" ] ||
  e2e_fail "a 120 KB --fps: first line '$line'"
run --window "$(printf '6\xff4x480')"
[ "$(head -1 "$E2E_TMP/err")" = "show: --window: '6\xFF4x480' is not WxH, such as 1024x768" ] ||
  e2e_fail "bytes that are not UTF-8: first line '$(head -1 "$E2E_TMP/err")'"
echo "ok: long and invalid values echoed cut and escaped"
# variable | its warning line
warned=(
  "SHOW_FPS=often|show: SHOW_FPS=often is not a number of frames a second: 0 (no cap) or 1 to 1000; ignored"
  "SHOW_WINDOW=big|show: SHOW_WINDOW=big is not WxH, 1 (800x600) or 0; ignored"
  "SHOW_FPS=1e-300|show: SHOW_FPS=1e-300 is not a number of frames a second: 0 (no cap) or 1 to 1000; ignored"
  "SHOW_START=late|show: SHOW_START=late is not a show time in seconds, 0 to 120; ignored"
)
for row in "${warned[@]}"; do
  IFS='|' read -r environment warning <<<"$row"
  (export "${environment?}"; run)
  rc=$?
  [ "$rc" -eq 1 ] || e2e_fail "$environment: exit code $rc, not 1 (no display)"
  [ "$(head -1 "$E2E_TMP/err")" = "$warning" ] || e2e_fail "$environment: first line '$(head -1 "$E2E_TMP/err")'"
  grep -q "^No display found" "$E2E_TMP/err" || e2e_fail "$environment: the show did not go on to start"
  grep -q "^Usage" "$E2E_TMP/err" && e2e_fail "$environment: usage printed"
  echo "ok: $environment"
done
echo "PASS"
