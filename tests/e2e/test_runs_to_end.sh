#!/usr/bin/env bash
# Left alone, the show ends by itself once 120 s of show time have passed,
# with exit code 0. Takes two real minutes.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_xvfb
started=$SECONDS
e2e_start_show
e2e_wait_window firstwindow >/dev/null || exit 1
e2e_wait_exit 300
elapsed=$((SECONDS - started))
[ "$SHOW_RC" -eq 0 ] || e2e_fail "exit code $SHOW_RC"
[ "$elapsed" -ge 120 ] || e2e_fail "ended after $elapsed s, before the show's end"
echo "PASS after $elapsed s"
