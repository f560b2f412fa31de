#!/usr/bin/env bash
# Idle: how often the resting program's main thread wakes over ten
# seconds (its voluntary context switches: each wait for an event that ends
# is one), with the pointer resting on the drawing window. Needs a display
# whose SDL driver waits for events (X11): run under xvfb-run. The lines
# "figure NAME VALUE" give the figures to scripts/bench.sh.
#   xvfb-run -a -s "-screen 0 1440x900x24" bench/bench_idle_wakeups.sh [build folder]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
mkdir -p "$work/run"
chmod 700 "$work/run"
env HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
  "$build/src/app/kestro" &
pid=$!
sleep 5
if command -v xdotool >/dev/null; then xdotool mousemove 700 450; fi
sleep 1
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/task/$pid/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(switches)
cpuBefore=$(ticks)
sleep 10
after=$(switches)
cpuAfter=$(ticks)
echo "wake-ups over 10 s at rest: $((after - before)), $(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f", (b - a) / 10}') a second (target <= 5)"
echo "figure wakeups_per_s $(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.1f", (b - a) / 10}')"
echo "figure cpu_percent $(awk -v a="$cpuBefore" -v b="$cpuAfter" -v hz="$hz" 'BEGIN {printf "%.2f", (b - a) / hz / 10 * 100}')"
echo "processor: $(awk -v a="$cpuBefore" -v b="$cpuAfter" -v hz="$hz" 'BEGIN {printf "%.2f", (b - a) / hz / 10 * 100}')% of a core (target < 2%)"
# SIGTERM still ends the resting program promptly.
start=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" || true
pid=
ended=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN {printf "%.3f", e - s}')
echo "SIGTERM to exit: $ended s"
echo "figure sigterm_s $ended"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
