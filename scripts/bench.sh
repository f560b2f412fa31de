#!/usr/bin/env bash
# Runs every benchmark of bench/, each program under a time limit, and
# prints one line per target of bench/targets.tsv: the figure (the median of
# the repetitions), its spread, what it measures, the target and whether the
# median meets it, and a line for every program that crashed or ran out of
# time, or that has no target. The benchmarks must be built
# (cmake --build build --target <the bench_* programs>).
#   scripts/bench.sh [-b build folder] [-c other build folder] [-t seconds] [-r repetitions] [-j jobs] [-f regex]
#     -c  runs every program of the other build too, in turns with this one's,
#         and prints every row whose figure got more than 10 % worse from the
#         other build to this one (instead of the targets)
#     -t  the time limit of a program (default 300 s; a row's own limit in
#         bench/targets.tsv raises it for its program)
#     -r  repetitions of every case, in turns with the other cases of its
#         program (default 3)
#     -j  programs run side by side (default 1: one at a time)
#     -f  only the programs whose name matches the regular expression
# The exit status is 1 when a target is missed, a program failed or, with
# -c, a row got worse.
set -euo pipefail
# The whole script is one block, read before any of it runs: a run takes
# an hour or more, and a shell reading a script that changed under it
# would go on at the same place of the new text.
{
cd "$(dirname "$0")/.."

build=build
other=
limit=300
repetitions=3
jobs=1
filter=.
while getopts "b:c:t:r:j:f:" option; do
  case $option in
    b) build=$OPTARG ;;
    c) other=$OPTARG ;;
    t) limit=$OPTARG ;;
    r) repetitions=$OPTARG ;;
    j) jobs=$OPTARG ;;
    f) filter=$OPTARG ;;
    *) sed -n '2,20s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
targets=bench/targets.tsv
results=$(mktemp -d)
# Every compiled program runs from a fresh copy of itself beside it (see
# run_in), named with this run's token; what an interrupted run leaves of
# them goes with the results, and so does a helper's copy (below) not yet
# renamed over it.
token=$$
trap 'rm -rf "$results"; rm -f "$build/bench/.run-$token-"* ${other:+"$other/bench/.run-$token-"*} "$build/src/app/"*".fresh-$token" ${other:+"$other/src/app/"*".fresh-$token"}' EXIT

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

# One program of one build into a results folder.
run_in() {
  local program=$1 tree=$2 out=$3 seconds status
  seconds=$(time_limit "$program")
  set +e
  case $program in
    bench_idle_wakeups.sh)
      # It needs a display whose driver waits for events.
      : > "$out/$program.out"
      for _ in $(seq "$repetitions"); do
        timeout -k 10 "$seconds" xvfb-run -a -s "-screen 0 1440x900x24" \
          "bench/$program" "$tree" >> "$out/$program.out" 2>> "$out/$program.err" || break
      done ;;
    *.sh)
      : > "$out/$program.out"
      for _ in $(seq "$repetitions"); do
        timeout -k 10 "$seconds" "bench/$program" "$tree" >> "$out/$program.out" 2>> "$out/$program.err" || break
      done ;;
    *)
      if [ ! -x "$tree/bench/$program" ]; then
        echo "not built" > "$out/$program.status"
        return
      fi
      # The program runs from a fresh copy of its file, in its own folder
      # (what it finds beside itself stays where it was): the pages the
      # system keeps of a file run many times over can make the same code
      # run much slower (a dialog's refresh took 0.80 ms from the old file
      # and 0.51 ms from a copy of it, byte for byte the same).
      # Without room for the copy, the program's own file is run.
      local copy="$tree/bench/.run-$token-$program"
      if ! cp "$tree/bench/$program" "$copy"; then
        rm -f "$copy"
        copy="$tree/bench/$program"
      fi
      # The repetitions of every case run in turns with the other cases,
      # so that a ratio's two sides see the same load.
      SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} timeout -k 10 "$seconds" "$copy" \
        --benchmark_out="$out/$program.json" --benchmark_out_format=json \
        --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving="$([ "$repetitions" -gt 1 ] && echo true || echo false)" \
        > "$out/$program.out" 2> "$out/$program.err"
      status=$?
      if [ "$copy" != "$tree/bench/$program" ]; then rm -f "$copy"; fi
      (exit "$status") ;;
  esac
  status=$?
  set -e
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then status=timeout; fi
  echo "$status" > "$out/$program.status"
}

# A program of this build, and, to compare, of the other build just before.
run_one() {
  if [ -n "$other" ]; then run_in "$1" "$other" "$results/old"; fi
  run_in "$1" "$build" "$results"
}
export -f run_in run_one time_limit
export build other limit repetitions results targets token
mkdir -p "$results/old"

# The programs that the benchmarks start as processes of their own (the
# translators' and hidden lines' helpers, the modeller itself) are run
# from where they were built: each is replaced by a fresh copy of itself
# first, for the same reason as above (the STEP read through an old helper
# file read 1.11-1.16 times the bare reader, through a copy 1.03-1.05).
# Renamed over the old file, the copy leaves a process running the old one
# as it was; without room for it the old file stays.
for tree in "$build" ${other:+"$other"}; do
  for helper in "$tree"/src/app/*; do
    if [ -f "$helper" ] && [ -x "$helper" ] && [ ! -L "$helper" ]; then
      fresh="$helper.fresh-$token"
      if cp -p "$helper" "$fresh" && mv -f "$fresh" "$helper"; then :; else rm -f "$fresh"; fi
    fi
  done
done

# Every program's own status is in its results, and the report below names
# the ones that failed: a failed program must not end the run before the
# report, which would throw away what every other program measured.
printf '%s\n' "${selected[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$other" ]; then
  /usr/bin/python3 scripts/bench_report.py --compare "$results/old" "$targets" "$results" "${selected[@]}"
else
  /usr/bin/python3 scripts/bench_report.py "$targets" "$results" "${selected[@]}"
fi
exit
}
