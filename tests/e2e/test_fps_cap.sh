#!/usr/bin/env bash
# --fps 60 caps the presents. Over a few seconds of the running show, counted,
# there are at most 60 swaps a second, and about 60 where the machine draws
# faster than that (on a machine that cannot, the count is not held against
# the cap). Swaps are 1/60 s apart, less what moves them: the pacer forgives a
# sleep that ends up to 1 ms late, and the log reads the clock a moment after
# the pacer does, which a loaded machine stretches. So 99 gaps in 100 must be
# at least 1/60 s less 2 ms, and none under 3/4 of it; a missing cap or a burst
# after a slow frame gives gaps near zero. SHOW_FPS does the same, and so
# does the show with neither: 60 is its pace by default.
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
short = sorted(gaps)[len(gaps) // 100]
if min(gaps) < 0.75 * period or short < period - 2_000_000:
    sys.exit(f"{label}: swaps {min(gaps) / 1e6:.2f} ms apart, 1 in 100 closer than {short / 1e6:.2f} ms")
if len(gaps) > 60 * span + 1:
    sys.exit(f"{label}: {len(gaps)} swaps in {span:.2f} s")
if slow > len(gaps) / 10:
    print(f"{label}: {slow} of {len(gaps)} frames took over 1.5/60 s: the machine is slower than the cap")
elif rate < 50:  # a loaded machine draws some frames late; the pacer's own timing is a unit test
    sys.exit(f"{label}: only {rate:.2f} swaps a second")
PY
}

for way in option variable default; do
  rm -f "$E2E_TMP/swaps"
  case $way in
    option) e2e_start_show --fps 60 ;;
    variable) SHOW_FPS=60 e2e_start_show ;;
    default) e2e_start_show ;;
  esac
  window=$(e2e_wait_window firstwindow) || exit 1
  sleep 5
  kill -0 "$SHOW_PID" 2>/dev/null || e2e_fail "the show ended by itself"
  check_swaps "$way" || e2e_fail "presents not capped at 60 a second"
  e2e_quit_with_yes "$window"
done
echo "PASS"
