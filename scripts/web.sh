#!/usr/bin/env bash
# Builds the show for the browser into build-web/site/: the page, show.js,
# show.wasm and the data files, a folder that any static web server can host.
# Installs what is missing first (scripts/packages-web.txt), builds the wasm
# libraries from Debian's sources (scripts/web-deps.sh, cached), and compiles
# Effects.fx with the native show-effects (build-web-native/).
#
# Usage: scripts/web.sh [--serve [PORT]] [--test]
#   --serve   serves the site on 127.0.0.1 (PORT, default 8027) and prints its address
#   --test    also runs the browser tests (tests/web), as scripts/test.sh does
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
serve=0
port=8027
test=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve)
      serve=1
      if [[ "${2:-}" =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --test) test=1 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

"$root/scripts/install-deps.sh"
"$root/scripts/install-web-deps.sh"
source "$root/scripts/web-env.sh"

deps=$("$root/scripts/web-deps.sh" "$root/build-web-deps" | tail -n 1)

# The effects compiled at build time, by the native compiler, from the
# repository's Effects.fx (and the tools the browser tests compare against).
cd "$root"
cmake -S "$root" -B "$root/build-web-native" -DCMAKE_BUILD_TYPE=Release >/dev/null
native_targets=(--target show_effects_prebuilt)
[ "$test" -eq 1 ] && native_targets+=(--target show-capture --target show-sim-checksum)
cmake --build "$root/build-web-native" -j"$jobs" "${native_targets[@]}"

cmake --preset web -DSHOW_WEB_DEPS="$deps" \
  -DSHOW_WEB_PREBUILT_EFFECTS="$root/build-web-native/bin/Effects.fx.glsles" >/dev/null
cmake --build --preset web -j"$jobs"
echo "The site: $root/build-web/site/"

if [ "$test" -eq 1 ]; then
  "$root/tests/web/run.sh"
fi

if [ "$serve" -eq 1 ]; then
  echo "Serving the show at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site"
fi
