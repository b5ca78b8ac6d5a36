#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it; arguments are passed
# on (for example --window-width=1280).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
# Configured once: after that ninja runs CMake again by itself whenever a CMakeLists.txt changes.
if ! { [ -f build/release/build.ninja ] && grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' build/release/CMakeCache.txt; }; then
  echo "play: building the game; the first build takes several minutes, later ones only what changed"
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
fi
cmake --build build/release -j "$(nproc)" --target ozmira
exec build/release/ozmira "$@"
