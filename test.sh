#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: a normal
# build and one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
run_suite() {  # build folder, extra CMake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}
echo "== normal build"
run_suite build/release
echo "== sanitizer build"
run_suite build/sanitize -DOZMIRA_SANITIZE=ON
echo "== fuzz targets, ${OZMIRA_FUZZ_SECONDS:-20} s each"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DOZMIRA_SANITIZE=ON \
  -DOZMIRA_FUZZ=ON -DOZMIRA_FUZZ_SECONDS="${OZMIRA_FUZZ_SECONDS:-20}" > /dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_targets
ctest --test-dir build/fuzz -L fuzz --output-on-failure -j "$jobs"
echo "== all tests passed in both builds, and no fuzz target crashed"
