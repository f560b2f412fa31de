#!/usr/bin/env bash
# Runs every benchmark of bench/ once, each program under a time limit, and
# prints one line per target of bench/targets.tsv: the figure, what it
# measures, the target and whether it is met, and a line for every program
# that crashed or ran out of time, or that has no target. The benchmarks
# must be built (cmake --build build --target <the bench_* programs>).
#   scripts/bench.sh [-b build folder] [-t seconds] [-r repetitions] [-j jobs] [-f regex]
#     -t  the time limit of a program (default 300 s; a row's own limit in
#         bench/targets.tsv raises it for its program)
#     -r  repetitions of every case; the figures are their medians (default 1)
#     -j  programs run side by side (default 1: one at a time)
#     -f  only the programs whose name matches the regular expression
# The exit status is 1 when a target is missed or a program failed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
limit=300
repetitions=1
jobs=1
filter=.
while getopts "b:t:r:j:f:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) limit=$OPTARG ;;
    r) repetitions=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) filter=$OPTARG ;;
    *) sed -n '2,12s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
targets=bench/targets.tsv
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# Every benchmark program: the compiled ones of bench/ and the shell ones.
programs=()
for source in bench/bench_*.cpp; do
  programs+=("$(basename "$source" .cpp)")
done
for script in bench/bench_*.sh; do
  programs+=("$(basename "$script")")
done
selected=()
for program in "${programs[@]}"; do
  if [[ $program =~ $filter ]]; then selected+=("$program"); fi
done

# A program's time limit: the largest of the default and its rows' own.
time_limit() {
  awk -F'\t' -v p="$1" -v d="$limit" '$1 == p && NF >= 7 && $7 + 0 > d {d = $7 + 0} END {print d}' "$targets"
}

run_one() {
  local program=$1 seconds status
  seconds=$(time_limit "$program")
  set +e
  case $program in
    bench_idle_wakeups.sh)
      # It needs a display whose driver waits for events.
      timeout -k 10 "$seconds" xvfb-run -a -s "-screen 0 1440x900x24" \
        "bench/$program" "$build" > "$results/$program.out" 2> "$results/$program.err" ;;
    *.sh)
      timeout -k 10 "$seconds" "bench/$program" "$build" > "$results/$program.out" 2> "$results/$program.err" ;;
    *)
      if [ ! -x "$build/bench/$program" ]; then
        echo "not built" > "$results/$program.status"
        return
      fi
      SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} timeout -k 10 "$seconds" "$build/bench/$program" \
        --benchmark_out="$results/$program.json" --benchmark_out_format=json \
        --benchmark_repetitions="$repetitions" > "$results/$program.out" 2> "$results/$program.err" ;;
  esac
  status=$?
  set -e
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then status=timeout; fi
  echo "$status" > "$results/$program.status"
}
export -f run_one time_limit
export build limit repetitions results targets

printf '%s\n' "${selected[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 scripts/bench_report.py "$targets" "$results" "${selected[@]}"
