#!/usr/bin/env bash
# Builds the show with its tests (GL error checks on) into build-tests/ and runs
# the whole suite; build/ stays the Release build that run.sh uses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/build.sh" tests

cd "$root"
ctest --preset tests -j"$(nproc)"

# The browser stage: the show built for WebAssembly (build-web/), its page in
# headless chromium against the native build (build-web-native/).
"$root/scripts/web.sh" --test

# Sanitizer stage (separate clang build folder): ASan+UBSan with leak checks
# over the unit and GL tests, and the fuzz targets over their seeds.
"$root/scripts/test-sanitize.sh"

# The run command's Release build in build/, so that run.sh starts at once after
# the tests.
"$root/scripts/build.sh" release show show-capture
