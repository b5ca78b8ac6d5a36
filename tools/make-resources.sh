#!/usr/bin/env bash
# Rebuilds every picture, sound and data file under resources/ from the
# programs in tools/resourcemaker/. The output is committed; the same
# programs give the same bytes on every run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OZMIRA_BUILD_DIR:-$root/build/release}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
fi
cmake --build "$build" --target make-resources
"$build/tools/resourcemaker/make-resources" "$root/resources"
