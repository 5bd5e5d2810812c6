#!/usr/bin/env bash
# The sanitizer stage: the unit and GL tests built with clang, AddressSanitizer
# and UBSan, with leak detection on, and the fuzz targets over their seeds.
# Builds into build-sanitize/ (the sanitize preset, whose tests set the
# sanitizers' options). The end-to-end runs drive the real show under Xvfb,
# and the exactness test captures the whole show twice: both stay in the main
# stage, with the minimal GL renderer's tests (see the preset's description).
# Mutating the fuzz seeds is scripts/fuzz.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" sanitize
cd "$root"
ctest --preset sanitize -j"$(nproc)"
