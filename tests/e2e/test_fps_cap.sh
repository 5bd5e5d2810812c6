#!/usr/bin/env bash
# --fps 60 caps the presents of the running show, SHOW_FPS does the same, and
# so does the show with neither: 60 is its pace by default.
# A loaded machine only delays a swap or the log of it, so this checks only
# what delays cannot fake: over a few seconds there are at most 60 swaps a
# second, the median gap is at least three quarters of a period (a missing cap
# on a machine that draws faster puts it near the frame time), and no ten swaps
# come within two periods (a burst). The exact gaps, with sleeps that end late and slow frames,
# are the pacer's unit test (PresentPacerTest).
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
unset SHOW_FPS
e2e_start_xvfb
e2e_log_swaps

# Swap times (ns) from the second second on: the first frames are start-up.
check_swaps() {  # check_swaps LABEL
  python3 - "$E2E_TMP/swaps" "$1" <<'PY'
import sys
times = [int(line) for line in open(sys.argv[1]) if line.strip()]
label = sys.argv[2]
if len(times) < 2:
    sys.exit(f"{label}: only {len(times)} swaps")
times = [t for t in times if t >= times[0] + 1_000_000_000]
gaps = [b - a for a, b in zip(times, times[1:])]
span = (times[-1] - times[0]) / 1e9
rate = len(gaps) / span
period = 1e9 / 60
print(f"{label}: {len(times)} swaps over {span:.2f} s, {rate:.2f} a second, "
      f"gaps {min(gaps) / 1e6:.2f} to {max(gaps) / 1e6:.2f} ms")
slow = sum(1 for g in gaps if g > 1.5 * period)
median = sorted(gaps)[len(gaps) // 2]
# The ends of the span may each be logged late: two swaps of allowance.
if len(gaps) > 60 * span + 2:
    sys.exit(f"{label}: {len(gaps)} swaps in {span:.2f} s")
burst = min(times[i + 10] - times[i] for i in range(len(times) - 10)) if len(times) > 10 else 2 * period
if burst < 2 * period:
    sys.exit(f"{label}: ten swaps within {burst / 1e6:.2f} ms")
if slow > len(gaps) / 10:
    print(f"{label}: {slow} of {len(gaps)} frames took over 1.5/60 s: the machine is slower than the cap")
elif median < 0.75 * period:
    sys.exit(f"{label}: swaps {median / 1e6:.2f} ms apart at the median")
PY
}

for way in option variable default; do
  rm -f "$E2E_TMP/swaps"
  case $way in
    option) e2e_start_show --fps 60 ;;
    variable) SHOW_FPS=60 e2e_start_show ;;
    default) e2e_start_show ;;
  esac
  window=$(e2e_wait_window show) || exit 1
  sleep 5
  kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended by itself"
  check_swaps "$way" || e2e_fail "presents not capped at 60 a second"
  e2e_quit_with_yes "$window"
done
echo "PASS"
