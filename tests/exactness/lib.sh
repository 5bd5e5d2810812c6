# Shared helpers of the exactness scripts; source it, then call
# exactness_init NAME DEFAULT_FPS "$@" (the script's BIN_DIR [FPS]).
#   $bin, $fps, $tmp            the bin dir, the frame rate, a scratch dir removed on exit
#   exactness_start SIDE CMD... runs a capture in the background, its output in $tmp/SIDE.log;
#                               it writes its pictures to $tmp/SIDE (the caller's --png-dir)
#   exactness_wait SIDE...      waits for the started captures, in order; fails on any exit but 0
#   exactness_keep SIDE...      copies their pictures to SHOW_EXACTNESS_KEEP when it is set
#   exactness_same A B COUNT WHAT  fails unless $tmp/A and $tmp/B hold the same COUNT
#                               pictures byte for byte, all different from each other
#   fail MESSAGE                prints it and exits 1
# Captures still running on exit are stopped.

set -uo pipefail

tmp=""
pids=()

exactness_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  [ -n "$tmp" ] && rm -rf "$tmp"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

exactness_init() {
  local name=$1 default_fps=$2
  shift 2
  bin=$(cd "${1:?usage: $0 BIN_DIR [FPS]}" && pwd)
  fps=${2:-$default_fps}
  [ -x "$bin/show-capture" ] || { echo "no show-capture in $bin" >&2; exit 1; }
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/show-$name-XXXXXX")
  trap exactness_cleanup EXIT
}

exactness_start() {
  local side=$1
  shift
  "$@" >"$tmp/$side.log" 2>&1 &
  pids+=($!)
}

exactness_wait() {
  local side rc
  for side in "$@"; do
    wait "${pids[0]}"; rc=$?
    pids=("${pids[@]:1}")
    [ "$rc" -eq 0 ] || { cat "$tmp/$side.log" >&2; fail "show-capture ($side) ended with $rc"; }
  done
}

exactness_keep() {
  local side
  [ -n "${SHOW_EXACTNESS_KEEP:-}" ] || return 0
  mkdir -p "$SHOW_EXACTNESS_KEEP" || fail "cannot make $SHOW_EXACTNESS_KEEP"
  for side in "$@"; do cp -r "$tmp/$side" "$SHOW_EXACTNESS_KEEP/"; done
}

exactness_same() {
  local a=$1 b=$2 count=$3 what=$4 list other distinct different=0 f
  list=$(cd "$tmp/$a" && ls *.png 2>/dev/null | sort)
  other=$(cd "$tmp/$b" && ls *.png 2>/dev/null | sort)
  [ "$(wc -l <<<"$list")" -eq "$count" ] || fail "$a: $(wc -l <<<"$list") pictures for $count times"
  [ "$list" = "$other" ] || fail "the two captures wrote different files"
  # Identical black frames would match too: the frames must show the scenes.
  distinct=$(cd "$tmp/$a" && md5sum *.png | cut -d' ' -f1 | sort -u | wc -l)
  [ "$distinct" -eq "$count" ] || fail "only $distinct of $count frames differ from each other: the scenes were not drawn"
  for f in $list; do
    if ! cmp -s "$tmp/$a/$f" "$tmp/$b/$f"; then
      echo "differs: $f" >&2
      different=$((different + 1))
    fi
  done
  [ "$different" -eq 0 ] || fail "$different of $count frames differ between $what"
}
