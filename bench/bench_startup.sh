#!/usr/bin/env bash
# Start-up to the first drawn window, then quit at once (a journal that
# chooses File, Quit): ten starts under GNU time, headless, each with a
# fresh user folder; prints every run and the medians of the wall time and
# the peak resident size.
#   bench/bench_startup.sh [build folder]
set -euo pipefail
build=${1:-build}
program="$build/src/app/kestro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 22224 0 0 0  30 10\n0 22226 %d 0 0  30 10\n' $(((129 << 16) | 22)) > "$work/quit.jnl"
times=()
peaks=()
for run in $(seq 1 10); do
  home="$work/home$run"
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
    /usr/bin/time -v -o "$work/time$run" "$program" --journal "$work/quit.jnl"
  wall=$(grep "Elapsed (wall clock)" "$work/time$run" | awk '{print $NF}' | awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }')
  peak=$(grep "Maximum resident set size" "$work/time$run" | awk '{print $NF}')
  echo "run $run: ${wall} s, $((peak / 1024)) MB"
  times+=("$wall")
  peaks+=("$peak")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2}'; }
echo "median wall time: $(median "${times[@]}") s (target <= 0.33 s)"
echo "median peak RSS: $(( $(median "${peaks[@]}" | cut -d. -f1) / 1024 )) MB (target <= 105 MB)"
