#!/usr/bin/env bash
# Runs every test program of one kind whole, once, with its tests in a
# shuffled order, so that a test that leans on what an earlier one left
# behind fails here.
#
#   scripts/test_shuffled.sh BUILD KIND [JOBS]
#
# KIND is headless (the programs run side by side, JOBS at a time) or
# display (one at a time, in the X server of the caller). The order comes
# from KESTRO_TEST_SEED (1 to 99999), which scripts/test.sh picks and prints;
# the same seed gives the same order again. Each program's whole output is
# kept in BUILD/shuffled/; what a failed program printed for its failed
# tests (or for the test it died in) is shown at the end, with the command
# that repeats the run.
set -euo pipefail

build=${1:?build folder}
kind=${2:?headless or display}
jobs=${3:-1}
seed=${KESTRO_TEST_SEED:?KESTRO_TEST_SEED must be set}
# A program that hangs is stopped after this many seconds.
limit=${KESTRO_SHUFFLE_TIMEOUT:-900}

list="$build/test_programs.txt"
if [ ! -f "$list" ]; then
  echo "shuffled: $list is missing (configure the build again)" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
logs="$build/shuffled"
mkdir -p "$logs"
rm -f "$logs"/*."$kind".log "$logs"/*."$kind".result

programs=()
folders=()
while IFS=$'\t' read -r k program folder; do
  [ "$k" = "$kind" ] || continue
  programs+=("$program")
  folders+=("$folder")
done <"$list"

# The earlier run's times, longest first, so that the longest programs do
# not start last.
times="$logs/times.$kind"
order=()
for i in "${!programs[@]}"; do
  name=$(basename "${programs[$i]}")
  t=$(awk -v n="$name" '$1 == n { print $2 }' "$times" 2>/dev/null || true)
  order+=("${t:-999999} $i")
done
mapfile -t order < <(printf '%s\n' "${order[@]}" | sort -rn | awk '{ print $2 }')

# Runs one program; writes NAME.KIND.result: status, tests passed, tests
# failed, milliseconds.
run_one() {
  local program=$1 folder=$2 name
  name=$(basename "$program")
  local log="$logs/$name.$kind.log" start end status=0
  start=$(date +%s%N)
  (cd "$folder" && timeout --kill-after=10 "$limit" "$program" --gtest_shuffle --gtest_random_seed="$seed") \
    >"$log" 2>&1 || status=$?
  end=$(date +%s%N)
  local passed failed ms=$(((end - start) / 1000000))
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -1)
  failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | tail -1)
  passed=${passed:-0}
  failed=${failed:-0}
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi # died or hung
  local word=ok
  [ "$status" -eq 0 ] || word=FAILED
  [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || word="HUNG (stopped after ${limit} s)"
  printf 'shuffled %-8s %-26s %5d passed %3d failed %7.1f s\n' "$word" "$name" "$passed" "$failed" \
    "$(awk -v m="$ms" 'BEGIN { print m / 1000 }')"
  echo "$status $passed $failed $ms" >"$logs/$name.$kind.result"
}

for i in "${order[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "${programs[$i]}" "${folders[$i]}" &
done
wait

total_passed=0
total_failed=0
failed_programs=0
: >"$times.new"
for i in "${!programs[@]}"; do
  program=${programs[$i]}
  name=$(basename "$program")
  read -r status passed failed ms <"$logs/$name.$kind.result"
  echo "$name $ms" >>"$times.new"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  [ "$status" -ne 0 ] || continue
  failed_programs=$((failed_programs + 1))
  log="$logs/$name.$kind.log"
  echo
  echo "==== $name failed in the shuffled order of seed $seed (exit $status); repeat with:"
  echo "     (cd ${folders[$i]} && $program --gtest_shuffle --gtest_random_seed=$seed)"
  echo "     whole output: $log"
  # The output of each failed test, and of the test the program died in.
  awk '
    /^\[ RUN      \]/ { block = $0 "\n"; running = 1; next }
    /^\[       OK \]/ || /^\[  SKIPPED \]/ { block = ""; running = 0; next }
    /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { if (running) printf "%s%s\n", block, $0; block = ""; running = 0; next }
    running { block = block $0 "\n" }
    END { if (running) printf "%s(the program ended here)\n", block }
  ' "$log" | head -n 300
  sed -n '/^\[  FAILED  \] [0-9]* tests\?, listed below/,$p' "$log"
done
mv "$times.new" "$times"

echo
echo "shuffled $kind programs, seed $seed: ${#programs[@]} run, $failed_programs failed"
echo "shuffled: $total_passed passed, $total_failed failed"
[ "$failed_programs" -eq 0 ]
