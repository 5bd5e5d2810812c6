#!/usr/bin/env bash
# From a copy of the bin dir without any texture the show still runs all three
# scenes to its end, with no message, and exits with 0. Takes two minutes.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR"/show "$BIN_DIR"/Effects.fx "$copy"/ || e2e_fail "could not copy the bin dir"
[ -f "$BIN_DIR/1.mp3" ] && cp -p "$BIN_DIR/1.mp3" "$copy/"
BIN_DIR="$copy"
e2e_run_to_end
[ -s "$E2E_TMP/show.err" ] && e2e_fail "the show wrote to stderr"
echo "PASS after $E2E_ELAPSED s"
