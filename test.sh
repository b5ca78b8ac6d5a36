#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal
# build with GCC and one with Clang under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh --tests
jobs=$(nproc)
# Without -noreset the X server resets whenever its last client leaves and refuses new ones for
# a moment, which a test starting a window just then would meet.
screen="-screen 0 1280x720x24 -noreset"
# The tests carry their own environment (sanitizer options, suppressions, the
# dummy audio driver): CMake sets it on each test.
run_suite() {  # build folder, extra CMake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  xvfb-run -a -s "$screen" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}
echo "== normal build"
run_suite build/release
echo "== sanitizer build with Clang, so that both compilers stay green; it also holds the fuzz targets"
# The compilers as options, not CC/CXX: a folder configured with GCC before is remade for Clang.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Release -DOZMIRA_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DOZMIRA_FUZZ=ON -DOZMIRA_FUZZ_SECONDS="${OZMIRA_FUZZ_SECONDS:-20}" > /dev/null
cmake --build build/sanitize -j "$jobs"
xvfb-run -a -s "$screen" ctest --test-dir build/sanitize -LE fuzz --output-on-failure -j "$jobs"
echo "== fuzz targets, ${OZMIRA_FUZZ_SECONDS:-20} s each"
# From their own folder: each CTest run writes its log below the folder it runs in, so the
# sanitizer run's (build/sanitize/Testing/Temporary/LastTest.log, its skips and why) stays.
ctest --test-dir build/sanitize/fuzz -L fuzz --output-on-failure -j "$jobs"
echo "== all tests passed in both builds, and no fuzz target crashed"
