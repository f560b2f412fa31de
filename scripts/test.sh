#!/usr/bin/env bash
# Installs what is needed, builds Kestro and runs every test, then every
# test program once more with its tests shuffled (see test_shuffled.sh).
# The tests that need a real display run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${KESTRO_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KESTRO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"

# deps.sh installed everything the tests use, so a test that finds something
# missing (a display, an EGL context, poppler, the German locale) fails here
# instead of skipping.
export KESTRO_REQUIRE_ALL=1

# KESTRO_TEST_LABELS (a CTest label expression such as
# '^(kernel|document)$') runs only the headless tests of those labels, once.
if [ -n "${KESTRO_TEST_LABELS:-}" ]; then
  SDL_VIDEODRIVER=offscreen \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -L "$KESTRO_TEST_LABELS" -LE display
  exit 0
fi

# Headless tests first, then the display ones in a virtual X server, one at
# a time: they send real input to whichever window has the focus.
export SDL_VIDEODRIVER=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE display
if ctest --test-dir "$build" -N -L display | grep -q 'Total Tests: [1-9]'; then
  (unset SDL_VIDEODRIVER
   xvfb-run -a -s "-screen 0 1440x900x24" \
     ctest --test-dir "$build" --output-on-failure -L display)
fi

# CTest runs each test in a process of its own. Every test program then
# runs once more whole, its tests in a shuffled order (headless programs side
# by side, display ones one at a time under Xvfb), so that a test that needs
# what another one left behind fails. The seed is printed;
# KESTRO_TEST_SEED=N scripts/test.sh runs the same orders again.
bash scripts/test_shuffled.sh "$build" "$jobs"
