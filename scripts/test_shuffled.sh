#!/usr/bin/env bash
# Runs every test program once more with its tests in a shuffled order, so
# that a test that leans on what an earlier one left behind fails here. A
# program runs whole, or in a few shards when it is long (each shard a
# process running its share of the tests, shuffled).
#
#   scripts/test_shuffled.sh BUILD [JOBS]
#
# The headless programs run side by side, JOBS at a time (under the
# off-screen video driver); the display programs then run one at a time in a
# virtual X server. The order comes from KESTRO_TEST_SEED (1 to 99999),
# picked at random when it is not set and printed: the same seed gives the
# same orders again. Each program's whole output is kept in BUILD/shuffled/;
# for a failed program the output of its failed tests (or of the test it
# died in) is shown at the end, with the command that repeats its run. The
# last line counts the tests; the exit code is not 0 when one failed.
set -euo pipefail

# A program still running after the limit is stopped; the sanitizer build's
# slower programs get the time scale their tests' limits get.
scale=${KESTRO_TEST_TIME_SCALE:-1}
limit=${KESTRO_SHUFFLE_TIMEOUT:-$((600 * scale))}
# A long program runs in shards, each a process of its own with its share of
# the tests shuffled: at most this many tests a shard (fewer where the time
# scale says the build is slower), and as many more shards as keep each one
# under half the limit by the program's time in the last run.
shard_tests=${KESTRO_SHUFFLE_SHARD_TESTS:-$((400 / scale))}
[ "$shard_tests" -ge 1 ] || shard_tests=1

# shard_count PROGRAM FOLDER LOGS: how many shards the program runs in.
shard_count() {
  local program=$1 folder=$2 logs=$3 tests last by_count by_time
  tests=$(cd "$folder" && "$program" --gtest_list_tests 2>/dev/null | grep -c '^  ' || true)
  by_count=$(((${tests:-0} + shard_tests - 1) / shard_tests))
  last=$(awk -v n="$(basename "$program")" '$1 == n { print $2 }' "$logs/times" 2>/dev/null || true)
  by_time=$(((${last:-0} + limit * 500 - 1) / (limit * 500)))
  local n=$((by_count > by_time ? by_count : by_time))
  [ "$n" -ge 1 ] || n=1
  [ "$n" -le "${tests:-1}" ] || n=${tests:-1}
  [ "$n" -ge 1 ] || n=1
  echo "$n"
}

# run_kind BUILD KIND JOBS: runs the programs of the kind, shard by shard,
# prints a line for each shard as it ends and leaves NAME.KIND.SHARD.result
# (exit status, tests passed, tests failed, milliseconds, shard count)
# beside its log.
run_kind() {
  local build=$1 kind=$2 jobs=$3 logs="$1/shuffled" i s
  local programs=() folders=() shards=() order=()
  while IFS=$'\t' read -r k program folder; do
    [ "$k" = "$kind" ] || continue
    programs+=("$program")
    folders+=("$folder")
  done <"$build/test_programs.txt"
  [ ${#programs[@]} -gt 0 ] || return 0
  # The longest shards of the last run start first.
  for i in "${!programs[@]}"; do
    local t n
    n=$(shard_count "${programs[$i]}" "${folders[$i]}" "$logs")
    shards+=("$n")
    t=$(awk -v n="$(basename "${programs[$i]}")" '$1 == n { print $2 }' "$logs/times" 2>/dev/null || true)
    t=${t:-99999999}
    for ((s = 0; s < n; s++)); do order+=("$((t / n)) $i $s"); done
  done
  mapfile -t order < <(printf '%s\n' "${order[@]}" | sort -rn | awk '{ print $2, $3 }')
  local running=() pid alive entry
  for entry in "${order[@]}"; do
    read -r i s <<<"$entry"
    while [ ${#running[@]} -ge "$jobs" ]; do
      wait -n "${running[@]}" || true
      alive=()
      for pid in "${running[@]}"; do if kill -0 "$pid" 2>/dev/null; then alive+=("$pid"); fi; done
      running=("${alive[@]}")
    done
    run_one "${programs[$i]}" "${folders[$i]}" "$logs/$(basename "${programs[$i]}").$kind" "$s" "${shards[$i]}" &
    running+=($!)
  done
  [ ${#running[@]} -eq 0 ] || wait "${running[@]}" || true
}

run_one() {
  local program=$1 folder=$2 out="$3.$4" shard=$4 shards=$5 start end status=0
  start=$(date +%s%N)
  (cd "$folder" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard exec timeout --kill-after=10 "$limit" \
    "$program" --gtest_shuffle --gtest_random_seed="$KESTRO_TEST_SEED") >"$out.log" 2>&1 || status=$?
  end=$(date +%s%N)
  local passed failed ms=$(((end - start) / 1000000)) word=ok name
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$out.log" | tail -1)
  failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$out.log" | tail -1)
  passed=${passed:-0} failed=${failed:-0}
  if [ "$status" -ne 0 ]; then
    word=FAILED
    [ "$failed" -gt 0 ] || failed=1 # it died, or hung
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then word="HUNG (stopped after $limit s)"; fi
  fi
  name=$(basename "$program")
  [ "$shards" -eq 1 ] || name="$name $((shard + 1))/$shards"
  printf 'shuffled %-8s %-30s %5d passed %3d failed %6d.%d s\n' "$word" "$name" \
    "$passed" "$failed" $((ms / 1000)) $((ms % 1000 / 100))
  echo "$status $passed $failed $ms $shards" >"$out.result"
}

# The display part runs inside the X server that the whole run starts.
if [ "${1:-}" = "--display-part" ]; then
  run_kind "$2" display 1
  exit 0
fi

build=$(cd "${1:?build folder}" && pwd)
jobs=${2:-$(nproc)}
if [ ! -f "$build/test_programs.txt" ]; then
  echo "shuffled: $build/test_programs.txt is missing: configure the build again" >&2
  exit 1
fi
if [ -z "${KESTRO_TEST_SEED:-}" ]; then KESTRO_TEST_SEED=$(((RANDOM * 32768 + RANDOM) % 99999 + 1)); fi
if ! [[ $KESTRO_TEST_SEED =~ ^[1-9][0-9]{0,4}$ ]]; then
  echo "shuffled: KESTRO_TEST_SEED must be a number from 1 to 99999, not '$KESTRO_TEST_SEED'" >&2
  exit 1
fi
export KESTRO_TEST_SEED
logs="$build/shuffled"
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.result
echo "Every test program once more, its tests shuffled with seed $KESTRO_TEST_SEED" \
  "(KESTRO_TEST_SEED=$KESTRO_TEST_SEED repeats this order)"

SDL_VIDEODRIVER=offscreen run_kind "$build" headless "$jobs"
# The display programs afterwards, alone: beside the headless ones their
# windows sometimes never reached the X server.
if grep -q '^display' "$build/test_programs.txt"; then
  env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1440x900x24" bash "$0" --display-part "$build"
fi

total_passed=0 total_failed=0 programs=0 failed_programs=0
: >"$logs/times.new"
while IFS=$'\t' read -r kind program folder; do
  name=$(basename "$program")
  programs=$((programs + 1))
  results=("$logs/$name.$kind".*.result)
  if [ ! -f "${results[0]}" ]; then
    echo "shuffled: $name left no result" >&2
    failed_programs=$((failed_programs + 1)) total_failed=$((total_failed + 1))
    continue
  fi
  read -r _ _ _ _ shards <"${results[0]}"
  program_ms=0 program_failed=0
  for ((s = 0; s < shards; s++)); do
    result="$logs/$name.$kind.$s.result"
    if [ ! -f "$result" ]; then
      echo "shuffled: $name shard $((s + 1))/$shards left no result" >&2
      program_failed=1 total_failed=$((total_failed + 1))
      continue
    fi
    read -r status passed failed ms _ <"$result"
    program_ms=$((program_ms + ms))
    total_passed=$((total_passed + passed)) total_failed=$((total_failed + failed))
    [ "$status" -ne 0 ] || continue
    program_failed=1
    log="$logs/$name.$kind.$s.log"
    repeat="$program --gtest_shuffle --gtest_random_seed=$KESTRO_TEST_SEED"
    [ "$shards" -eq 1 ] || repeat="GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$s $repeat"
    echo
    echo "==== $name failed in the order of seed $KESTRO_TEST_SEED (exit $status); its whole output is $log;"
    echo "     repeat with: (cd $folder && $repeat)"
    # What each failed test printed, and what the test the program died in did.
    awk '
      /^\[ RUN      \]/ { block = $0 "\n"; running = 1; next }
      /^\[       OK \]/ || /^\[  SKIPPED \]/ { block = ""; running = 0; next }
      /^\[  FAILED  \] .*\([0-9]+ ms\)$/ { if (running) printf "%s%s\n", block, $0; block = ""; running = 0; next }
      running { block = block $0 "\n" }
      END { if (running) printf "%s(the program ended here)\n", block }
    ' "$log" | head -n 300
    sed -n '/^\[  FAILED  \] [0-9]* tests\?, listed below/,/FAILED TESTS\?$/p' "$log"
  done
  echo "$name $program_ms" >>"$logs/times.new"
  [ "$program_failed" -eq 0 ] || failed_programs=$((failed_programs + 1))
done <"$build/test_programs.txt"
mv "$logs/times.new" "$logs/times"

echo
echo "Shuffled with seed $KESTRO_TEST_SEED: $programs test programs, $failed_programs failed"
echo "shuffled: $total_passed passed, $total_failed failed"
[ "$failed_programs" -eq 0 ]
