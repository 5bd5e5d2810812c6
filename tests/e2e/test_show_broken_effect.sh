#!/usr/bin/env bash
# With a typo in Effects.fx the compiler's text comes first, in a box of its
# own, then "Scene Initialization - Failed"; both reach stderr, the show never
# starts and the exit code is 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR/show" "$copy/" || e2e_fail "could not copy the show"
grep -q "return output;" "$BIN_DIR/Effects.fx" || e2e_fail "Effects.fx changed: pick another typo"
sed 's/return output;/return outptu;/' "$BIN_DIR/Effects.fx" >"$copy/Effects.fx"
BIN_DIR="$copy"
e2e_start_xvfb
e2e_start_show
e2e_wait_window show >/dev/null || exit 1

# The compiler's box has no caption, so it shows the default one. The stage's
# box, also "Error", may even get the same window id: it is known to be up
# once its line is on stderr, which happens only after the first box closed.
box=$(e2e_wait_title "Error") || exit 1
e2e_focus_and_key "$box" Return
_stage_line() { grep -q "Scene Initialization - Failed" "$E2E_TMP/show.err"; }
e2e_poll 30 _stage_line || e2e_fail "no stage message after the compiler's box"
box=$(e2e_wait_title "Error") || exit 1
e2e_focus_and_key "$box" Return
e2e_wait_exit 60
[ "$SHOW_RC" -eq 1 ] || e2e_fail "exit code $SHOW_RC"

err="$E2E_TMP/show.err"
compiler=$(grep -n "Effects.fx([0-9]*,[0-9]*): error: .*outptu" "$err" | head -1 | cut -d: -f1)
stage=$(grep -nx "Error: Scene Initialization - Failed" "$err" | cut -d: -f1)
[ -n "$compiler" ] || e2e_fail "no compiler message naming the typo"
[ -n "$stage" ] || e2e_fail "no 'Scene Initialization - Failed'"
[ "$compiler" -lt "$stage" ] || e2e_fail "boxes out of order"
[ "$(grep -c "Scene Initialization - Failed" "$err")" -eq 1 ] || e2e_fail "more than one stage message"
echo "PASS"
