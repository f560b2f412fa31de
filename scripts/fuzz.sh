#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# in a tree of their own and runs each for the given number of seconds.
# Usage: scripts/fuzz.sh [seconds [target...]]   (default 10 seconds, every
# target); with targets named (fuzz_step_reader ...) only those are built and
# run. KESTRO_JOBS limits the build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
shift $(( $# > 0 ? 1 : 0 ))
chosen=("$@")
bash scripts/deps.sh

build=${KESTRO_FUZZ_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DKESTRO_FUZZ=ON -DKESTRO_TESTS=OFF -DKESTRO_BENCH=OFF >/dev/null
cmake --build "$build" -j "${KESTRO_JOBS:-$(nproc)}" ${chosen[@]+--target "${chosen[@]}"}

# The leak checker must not follow loaded libraries' thread-local blocks
# (see sanitize.sh: clang 14's checker misreads them and crashes).
export ASAN_OPTIONS="intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

status=0
targets=()
if [ ${#chosen[@]} -gt 0 ]; then
  for name in "${chosen[@]}"; do targets+=("$build/fuzz/$name"); done
else
  targets=("$build"/fuzz/fuzz_*)
fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || { [ ${#chosen[@]} -eq 0 ] && continue; echo "fuzz: no target $target"; status=1; continue; }
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  # A finding goes beside the target's log, never into the source tree.
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/$name-" \
       -print_final_stats=0 "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -50 "$build/$name.log"; status=1
  fi
done
exit $status
