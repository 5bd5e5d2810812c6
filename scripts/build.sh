#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/.
# Usage: scripts/build.sh [Release|Debug|RelWithDebInfo]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
