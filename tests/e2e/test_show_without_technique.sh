#!/usr/bin/env bash
# An Effects.fx that compiles but has no technique "Tech" would draw nothing
# for the whole show: the start fails as with a file that does not compile,
# one box naming the file and what is missing, then "Scene Initialization -
# Failed", exit code 1 and no lookup warning.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR/show" "$BIN_DIR"/*.jpg "$BIN_DIR"/*.mp3 "$copy/" || e2e_fail "could not copy the show"
grep -q "^technique10 Tech$" "$BIN_DIR/Effects.fx" || e2e_fail "Effects.fx changed: rename its technique otherwise"
sed 's/^technique10 Tech$/technique10 Other/' "$BIN_DIR/Effects.fx" >"$copy/Effects.fx"
BIN_DIR="$copy"
e2e_start_xvfb
e2e_start_show
e2e_answer_error_boxes
e2e_wait_exit 30
[ "$SHOW_RC" -eq 1 ] || e2e_fail "exit code $SHOW_RC"

err="$E2E_TMP/show.err"
expected='Error: Effects.fx: error: no technique "Tech"
Error: Scene Initialization - Failed'
[ "$(cat "$err")" = "$expected" ] || e2e_fail "not the two lines expected"
echo "PASS"
