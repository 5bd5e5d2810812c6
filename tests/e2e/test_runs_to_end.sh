#!/usr/bin/env bash
# Left alone, the show ends by itself once 120 s of show time have passed,
# with exit code 0. Takes two real minutes.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_run_to_end
echo "PASS after $E2E_ELAPSED s"
