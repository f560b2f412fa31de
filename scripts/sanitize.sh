#!/usr/bin/env bash
# Builds Kestro with AddressSanitizer and UndefinedBehaviorSanitizer (a Debug
# build with clang in a tree of its own, without the benchmarks) and runs
# every test as scripts/test.sh does. Clang, because GCC guards each of the
# undefined-behaviour checks' records with address redzones, which makes
# every test program half again as large on disk.
# Every report of the sanitizers, also from the programs the tests start and
# from children whose end no test looks at, is written to one folder; the
# run fails when a test fails or when that folder holds a report.
# Usage: scripts/sanitize.sh        KESTRO_SANITIZE_DIR names the build tree;
#        KESTRO_TEST_LABELS limits the run to the headless tests of those labels
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KESTRO_SANITIZE_DIR:-build-asan}
reports="$build/sanitizer-reports"
mkdir -p "$build"
rm -rf "$reports"
mkdir -p "$reports"
reports=$(cd "$reports" && pwd)

# The programs the end-to-end tests start get these too (their environment
# is otherwise made from scratch). No test needs a gigabyte at once: a
# larger request is a count read from a file that went unchecked, and stops
# the test.
# The leak checker of clang 14 takes a thread's block of a loaded library's
# thread-local storage (the ray tracer's worker threads have them) for the
# older C library's layout whenever the block happens to start 16 bytes into
# a page, reads a range from the two words before it and crashes scanning
# it ("Tracer caught signal 11" after a bogus "DTLS" range in its thread
# log). It need not follow those blocks: the C library allocates them with
# malloc and holds them in each thread's table, which the checker scans.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:max_allocation_size_mb=1024:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# The programs the tests start run several times slower with the
# sanitizers: their time limits are stretched to match.
export KESTRO_TEST_TIME_SCALE=${KESTRO_TEST_TIME_SCALE:-4}

status=0
KESTRO_BUILD_DIR="$build" \
  KESTRO_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKESTRO_SANITIZE=ON -DKESTRO_BENCH=OFF ${KESTRO_CMAKE_ARGS:-}" \
  bash scripts/test.sh || status=$?

found=()
while IFS= read -r report; do found+=("$report"); done \
  < <(grep -l -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:' -r "$reports" || true)
if [ ${#found[@]} -gt 0 ]; then
  echo "sanitize: ${#found[@]} report(s) in $reports"
  for report in "${found[@]}"; do
    echo "==== $report"
    head -60 "$report"
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitize: every test passed with no report"
exit "$status"
