#!/usr/bin/env bash
# From a copy of the bin dir without any texture the show still runs all three
# scenes to its end and exits with 0, with one line on stderr for each missing
# texture, however often it is loaded. Takes two minutes.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR"/show "$BIN_DIR"/Effects.fx "$copy"/ || e2e_fail "could not copy the bin dir"
[ -f "$BIN_DIR/1.mp3" ] && cp -p "$BIN_DIR/1.mp3" "$copy/"
BIN_DIR="$copy"
e2e_run_to_end
expected=""
for f in c1.jpg chinito.jpg f1.jpg f2.jpg f3.jpg f4.jpg sirius-5.jpg w8.jpg; do
  expected+="$f: warning: cannot open the file: No such file or directory (looked in $copy and $E2E_TMP/share/show); drawn without a texture"$'\n'
done
got=$(sort "$E2E_TMP/show.err")$'\n'
[ "$got" = "$expected" ] || e2e_fail "stderr is not one line per texture"
echo "PASS after $E2E_ELAPSED s"
