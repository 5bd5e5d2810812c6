#!/usr/bin/env bash
# Mutates each fuzz target's seeds for a few seconds (FUZZ_SHORT_SECONDS, 5 by
# default) in the sanitizer build, build-sanitize/. Each run differs, so this is
# not part of the suite, which replays the seeds alone. Fails on a crash, which
# it leaves in build-sanitize/fuzz/<target>-crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset sanitize -DFUZZ_SHORT_SECONDS="${FUZZ_SHORT_SECONDS:-5}" >/dev/null
cmake --build --preset sanitize -j"$(nproc)" --target fuzz
