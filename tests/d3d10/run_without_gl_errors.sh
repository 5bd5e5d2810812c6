#!/usr/bin/env bash
# Runs a test program and fails when it fails or when any GL call reported an
# error (checked builds write "GL error 0x... after CALL" for each).
# Usage: run_without_gl_errors.sh PROGRAM [ARGS...]
set -uo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/show-gl-errors-XXXXXX")
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
rc=$?
tail -n 5 "$log"
if grep -q "GL error" "$log"; then
  grep "GL error" "$log" | sort | uniq -c | head -20 >&2
  echo "FAIL: GL errors" >&2
  exit 1
fi
[ "$rc" -eq 0 ] || { grep -A20 "FAILED\|Failure" "$log" | head -60 >&2; exit "$rc"; }
