#!/usr/bin/env bash
# Rebuilds the game's pictures and music under assets/ from the programs in tools/gamemaker/.
# The output is committed; the same programs give the same bytes on every run. Names of single
# files (e.g. assets/images/ozmi.png) limit the run to those.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OZMIRA_BUILD_DIR:-$root/build/release}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" --target make-game-assets
"$build/tools/gamemaker/make-game-assets" "$root" "$@"
