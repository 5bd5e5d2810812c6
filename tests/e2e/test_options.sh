#!/usr/bin/env bash
# The command line, read before the show starts: --help and --version answer
# on stdout with 0; a bad option prints the usage on stderr and exits with 2,
# before any window (no display is needed for any of it). A bad variable is
# one warning line, and the show starts as without it (here it then finds no
# display: exit 1).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset DISPLAY SHOW_WINDOW SHOW_FPS SHOW_RENDER_SIZE

run() { (cd "$BIN_DIR" && exec timeout 20 ./show "$@") >"$E2E_TMP/out" 2>"$E2E_TMP/err"; }

run --help
[ $? -eq 0 ] || e2e_fail "--help: exit code not 0"
for word in "Usage: show" --window --fps --render-size --version SHOW_WINDOW SHOW_FPS SHOW_RENDER_SIZE \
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
# variable | its warning line
warned=(
  "SHOW_FPS=often|show: SHOW_FPS=often is not a number of frames a second: 0 (no cap) or 1 to 1000; ignored"
  "SHOW_WINDOW=big|show: SHOW_WINDOW=big is not WxH, 1 (800x600) or 0; ignored"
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
