#!/usr/bin/env bash
# Installs what is missing, configures and builds one of the presets of
# CMakePresets.json: release (build/, the default), tests (build-tests/) or
# sanitize (build-sanitize/).
# Usage: scripts/build.sh [release|tests|sanitize] [target...]
# The targets default to all of them. The run and the tests build into folders
# of their own, so neither rebuilds the other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-release}
shift $(($# < 1 ? $# : 1))
targets=()
for t in "$@"; do targets+=(--target "$t"); done
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
