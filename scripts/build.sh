#!/usr/bin/env bash
# Installs what is missing, configures and builds.
# Usage: scripts/build.sh [Release|Debug|RelWithDebInfo] [build folder] [target...]
# The folder defaults to build/, the targets to all of them. The run and the
# tests build into folders of their own, so neither rebuilds the other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
dir=${2:-$root/build}
shift $(($# < 2 ? $# : 2))
targets=()
for t in "$@"; do targets+=(--target "$t"); done
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
