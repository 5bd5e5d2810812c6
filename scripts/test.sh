#!/usr/bin/env bash
# Builds the show with its tests (GL error checks on) into build-tests/ and runs
# the whole suite; build/ stays the Release build that run.sh uses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests="$root/build-tests"

"$root/scripts/build.sh" RelWithDebInfo "$tests"

cd "$tests"
ctest --output-on-failure -j"$(nproc)"
