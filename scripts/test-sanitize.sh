#!/usr/bin/env bash
# The sanitizer stage: the unit and GL tests built with clang, AddressSanitizer
# and UBSan, with leak detection on, and the fuzz targets over their corpora
# plus a short run each. Builds into build-sanitize/ (or $SHOW_SANITIZE_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SHOW_SANITIZE_BUILD:-$root/build-sanitize}
"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHOW_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# Every leak, overflow or undefined operation fails its test.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# The end-to-end runs drive the real show under Xvfb, and the exactness test
# captures the whole show twice: both stay in the main stage. The minimal GL
# renderer's tests stay there too: under them llvmpipe's generated code makes
# allocations that leak checking finds with no module to name.
ctest --output-on-failure -j"$(nproc)" -LE 'e2e|exactness' -E '^MinimalRendererTest\.'

