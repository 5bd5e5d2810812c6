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
junit="$root/build-sanitize/sanitize-results.xml"
if ! ctest --preset sanitize -j"$(nproc)" --output-junit "$junit"; then
    # LeakSanitizer's tracer sometimes crashes at a process's exit under load,
    # a fault of the runtime and no finding. Such tests, and only those, run once
    # more; any other failure stands.
    "$root/scripts/lsan-tracer-crashes.py" "$junit" || exit 1
    echo "test-sanitize: the failures above were the leak checker's own crash; running those tests again"
    ctest --preset sanitize --rerun-failed
fi
