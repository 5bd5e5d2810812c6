#!/usr/bin/env bash
# The browser tests (scripts/web.sh --test, from scripts/test.sh): the site in
# build-web/site/ in Debian's headless chromium, each case a fresh browser,
# against a server on 127.0.0.1. The exactness case compares with the native
# build in build-web-native/ (its checksums and show-capture's frames).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cd "$here"
# playwright-core as the lock file has it; it brings no browser of its own.
# Installed again only when the lock file changed since the last install.
if ! cmp -s package-lock.json node_modules/.installed-from-lock 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-from-lock
fi

reference=$root/build-web/reference
mkdir -p "$reference"
# The native show's checksums and frames at 12, 60 and 100 s of a 60 fps run.
(cd "$root/build-web-native/bin" && nice ./show-sim-checksum --frames-only) > "$reference/checksums.txt"
rm -f "$reference"/frame_*.png
nice "$root/build-web-native/bin/show-capture" --fps 60 --frames-at 12,60,100 --png-dir "$reference" \
  > "$reference/capture.log" 2>&1 || { cat "$reference/capture.log"; exit 1; }

export SHOW_WEB_REFERENCE=$reference
node --test --test-concurrency=1 "$here"/test_*.mjs
