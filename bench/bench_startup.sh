#!/usr/bin/env bash
# Start-up to the first drawn window, then quit at once (a journal that
# chooses File, Quit): ten starts under GNU time, headless, each with a
# fresh user folder, each beside a start of the bare SDL2 and EGL program
# (bench/bare_sdl_frame.cpp: a window and one frame); prints every run, the
# medians of the wall time and the peak resident size of both, and the
# modeller's time as a multiple of the bare program's. Sizes in MB are the
# resident KiB over 1000, to one decimal. The lines "figure NAME VALUE"
# at the end give the three figures to scripts/bench.sh.
#   bench/bench_startup.sh [build folder]
set -euo pipefail
build=${1:-build}
program="$build/src/app/kestro"
bare=${BARE_PROGRAM:-"$build/bench/bare_sdl_frame"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 22224 0 0 0  30 10\n0 22226 %d 0 0  30 10\n' $(((129 << 16) | 22)) > "$work/quit.jnl"
wall() { grep "Elapsed (wall clock)" "$1" | awk '{print $NF}' | awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }'; }
peak() { grep "Maximum resident set size" "$1" | awk '{print $NF}'; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1000}'; }
times=()
peaks=()
bareTimes=()
barePeaks=()
for run in $(seq 1 10); do
  home="$work/home$run"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
    /usr/bin/time -v -o "$work/time$run" "$program" --journal "$work/quit.jnl"
  env SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} /usr/bin/time -v -o "$work/bare$run" "$bare"
  times+=("$(wall "$work/time$run")")
  peaks+=("$(peak "$work/time$run")")
  bareTimes+=("$(wall "$work/bare$run")")
  barePeaks+=("$(peak "$work/bare$run")")
  echo "run $run: ${times[-1]} s, $(mb "${peaks[-1]}") MB; bare program ${bareTimes[-1]} s, $(mb "${barePeaks[-1]}") MB"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2}'; }
kestro=$(median "${times[@]}")
plain=$(median "${bareTimes[@]}")
echo "median wall time: $kestro s (target <= 0.25 s); bare SDL2+EGL program: $plain s"
echo "median peak RSS: $(mb "$(median "${peaks[@]}")") MB (target <= 80 MB); bare program: $(mb "$(median "${barePeaks[@]}")") MB"
echo "start-up against the bare program: $(awk -v k="$kestro" -v b="$plain" 'BEGIN {printf "%.2f", (b > 0 ? k / b : 0)}')x (target <= 2.5x)"
# The same figures for scripts/bench.sh to read.
echo "figure wall_s $kestro"
echo "figure peak_mb $(mb "$(median "${peaks[@]}")")"
echo "figure over_bare $(awk -v k="$kestro" -v b="$plain" 'BEGIN {printf "%.3f", (b > 0 ? k / b : 0)}')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
