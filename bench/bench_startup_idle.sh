#!/usr/bin/env bash
# Idle: the share of a core the running program takes over ten seconds
# while nothing happens, with the pointer resting on the drawing window
# (needs a display: run under xvfb-run, with xdotool to place the pointer).
#   xvfb-run -a -s "-screen 0 1440x900x24" bench/bench_startup_idle.sh [build folder]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "$pid" 2>/dev/null || true' EXIT
mkdir -p "$work/run"
chmod 700 "$work/run"
env HOME="$work" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
  "$build/src/app/kestro" &
pid=$!
sleep 5
if command -v xdotool >/dev/null; then xdotool mousemove 700 450; fi
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
echo "idle over 10 s with the pointer on the drawing window: $(awk -v a="$before" -v b="$after" -v hz="$hz" 'BEGIN {printf "%.2f", (b - a) / hz / 10 * 100}')% of a core (target < 2%)"
