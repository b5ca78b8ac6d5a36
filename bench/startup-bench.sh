#!/usr/bin/env bash
# Start-up: milliseconds from launching the game to its first presented frame (the preloader's),
# in an OpenGL and in a software window, ROUNDS runs each (default 5), taken in turns; prints
# each run and the median. FirstFrameShim ends the program at that frame. Run under a display:
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/startup-bench.sh [build dir]
set -u
build=${1:-build/release}
rounds=${ROUNDS:-5}
game="$build/src/game/ozmira"
shim="$build/bench/libfirst_frame_shim.so"
[ -x "$game" ] || game=$(find "$build" -name ozmira -type f -perm -u+x | head -1)
[ -x "$game" ] && [ -f "$shim" ] || { echo "no game or shim in $build: build ozmira and first_frame_shim" >&2; exit 2; }
storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT

once() {
  OZMIRA_STORAGE_DIR=$storage SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} OZMIRA_LAUNCH_NS=$(date +%s%N) \
    LD_PRELOAD=$(realpath "$shim") "$game" "$@" 2>&1 >/dev/null | sed -n 's/^first frame (.*) at \([0-9.]*\) ms$/\1/p' | tail -1
}
median() { printf '%s\n' "$@" | grep . | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

gl=() sw=()
for ((r = 0; r < rounds; r++)); do
  gl+=("$(once)")
  sw+=("$(once --window-hardware=false)")
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "opengl window:   ${gl[*]} ms; median $(median "${gl[@]}") ms"
echo "software window: ${sw[*]} ms; median $(median "${sw[@]}") ms"
