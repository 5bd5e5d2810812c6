#!/usr/bin/env bash
# Builds the show with its tests (GL error checks on) and runs the whole suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" RelWithDebInfo
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"

# Sanitizer stage (separate clang build folder): ASan+UBSan with leak checks
# over the unit and GL tests, and the fuzz targets.
"$root/scripts/test-sanitize.sh"
