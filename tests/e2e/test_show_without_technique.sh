#!/usr/bin/env bash
# An Effects.fx that compiles but has no technique "Tech" still runs, as the
# Direct3D runtime would (it draws nothing), and says why on stderr: one
# warning per missing name, however many of the show's objects ask for it.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
copy="$E2E_TMP/bin"
mkdir "$copy" && cp -p "$BIN_DIR/show" "$BIN_DIR"/*.jpg "$BIN_DIR"/*.mp3 "$copy/" || e2e_fail "could not copy the show"
grep -q "^technique10 Tech$" "$BIN_DIR/Effects.fx" || e2e_fail "Effects.fx changed: rename its technique otherwise"
sed 's/^technique10 Tech$/technique10 Other/' "$BIN_DIR/Effects.fx" >"$copy/Effects.fx"
BIN_DIR="$copy"
e2e_start_xvfb
e2e_start_show
window=$(e2e_wait_window show) || exit 1
sleep 2
kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show stopped by itself"
e2e_quit_with_yes "$window"

err="$E2E_TMP/show.err"
[ "$(grep -cx 'Effects.fx: warning: no technique "Tech"' "$err")" -eq 1 ] || e2e_fail "not one warning for Tech"
grep -v -e '^Effects.fx: warning: no technique "Tech"$' -e '^Really?: ' "$err" | grep -q . &&
  e2e_fail "other lines on stderr"
echo "PASS"
