#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it; arguments are passed
# on (for example --window-width=1280).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)"
if [ ! -x build/release/ozmira ]; then
  echo "play: everything is built, but the game cannot start yet: it is not written." >&2
  exit 1
fi
cd build/release && exec ./ozmira "$@"
