#!/usr/bin/env bash
# Without a display the window cannot be made. The first line says so in
# plain words and names the way to record the show instead; both boxes follow
# on stderr in order, nothing waits for an answer, and the exit code is 1.
# No Win32 function name reaches the user. The same with a display that
# is named but cannot be reached.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset DISPLAY WAYLAND_DISPLAY

record="To record the show without a display: show-capture --output show.mp4"
# environment (NAME=value, or empty) | the first line, as an extended regular expression
cases=(
  "|No display found \\(DISPLAY and WAYLAND_DISPLAY are unset\\)\\. $record"
  "DISPLAY=:97|The display DISPLAY=:97 could not be opened\\. $record"
)
for row in "${cases[@]}"; do
  IFS='|' read -r environment first <<<"$row"
  (
    [ -n "$environment" ] && export "${environment?}"
    cd "$BIN_DIR" && exec timeout 60 ./show
  ) >"$E2E_TMP/show.out" 2>"$E2E_TMP/show.err"
  rc=$?
  [ "$rc" -eq 1 ] || e2e_fail "$environment: exit code $rc"
  mapfile -t lines <"$E2E_TMP/show.err"
  [ "${#lines[@]}" -eq 3 ] || e2e_fail "$environment: ${#lines[@]} lines on stderr, expected 3"
  [[ "${lines[0]}" =~ ^${first}$ ]] || e2e_fail "$environment: first line '${lines[0]}'"
  [ "${lines[1]}" = "Error: Error creating window" ] || e2e_fail "$environment: no 'Error creating window'"
  [ "${lines[2]}" = "Error: Window Initialization - Failed" ] ||
    e2e_fail "$environment: no 'Window Initialization - Failed'"
  grep -Eq "[A-Z][a-z]+[A-Z][A-Za-z]*(W|A|Ex)\b" "$E2E_TMP/show.err" && e2e_fail "$environment: a Win32 name"
  echo "ok: ${environment:-no DISPLAY}"
done
echo "PASS"
