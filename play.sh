#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it; arguments are passed
# on (for example --window-width=1280).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build/release -j "$(nproc)" --target ozmira
exec build/release/ozmira "$@"
