#!/usr/bin/env bash
# The browser's layer runs only the effect compiled at build time: the show
# (show-capture-gles, built as the browser's layer is) with an Effects.fx that
# is not the file Effects.fx.glsles was made from, with no Effects.fx.glsles
# or a damaged one, stops at start-up with a line naming the file, and draws
# nothing; with the files as built it draws.
# Usage: test_prebuilt_effects_refused.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/show-prebuilt-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$bin/show-capture-gles" ] && [ -f "$bin/Effects.fx.glsles" ] || fail "no show-capture-gles or Effects.fx.glsles in $bin"
grep -q "return output;" "$bin/Effects.fx" || fail "Effects.fx changed: pick another edit"

# CASE: what is done to the copy, then the line the show must print ('' = it draws).
run_case() {
  local name=$1 edit=$2 expected=$3 dir="$tmp/$1"
  mkdir -p "$dir" && cp "$bin/show-capture-gles" "$bin"/Effects.fx "$bin"/Effects.fx.glsles "$bin"/*.jpg "$dir/" ||
    fail "$name: cannot copy the show"
  (cd "$dir" && eval "$edit") || fail "$name: cannot prepare the files"
  (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 ./show-capture-gles --fps 20 --frames-at 0.5 \
    --png-dir "$dir/out" >"$dir/log" 2>&1)
  local rc=$?
  if [ -z "$expected" ]; then
    [ "$rc" -eq 0 ] && [ -f "$dir/out/frame_000.500.png" ] || { cat "$dir/log" >&2; fail "$name: no frame (exit $rc)"; }
  else
    [ "$rc" -ne 0 ] || fail "$name: the show ran"
    [ ! -e "$dir/out/frame_000.500.png" ] || fail "$name: a frame was drawn"
    grep -qF "$expected" "$dir/log" || { cat "$dir/log" >&2; fail "$name: no line '$expected'"; }
  fi
  echo "$name: ok"
}

run_case as-built ':' ''
run_case one-byte-changed "sed -i 's/return output;/return output; /' Effects.fx" \
  "Effects.fx: error: the file is not the one compiled into Effects.fx.glsles, so it is not run"
# One that would take the HLSL compiler down, were it ever compiled.
run_case hostile "cp '$here/hostile/memory_bomb.fx' Effects.fx" \
  "Effects.fx: error: the file is not the one compiled into Effects.fx.glsles, so it is not run"
run_case no-compiled-form "rm Effects.fx.glsles" \
  "Effects.fx: error: no compiled form of the file: Effects.fx.glsles: cannot open the file"
run_case damaged "head -c 1000 '$bin/Effects.fx.glsles' >Effects.fx.glsles" \
  "Effects.fx: error: Effects.fx.glsles is damaged"
