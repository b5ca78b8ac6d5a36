#!/usr/bin/env bash
# Moving sprites at 60 frames per second: the whole process's CPU, as a share of one core, of ours
# (sprite_bench capped at 60 through the engine's draw rate) and of SDL's testsprite2 drawing the
# same number of sprites, held at 60 by FrameCapShim (its software renderer ignores --vsync), in
# the strong forms of sprite-bench.sh: opengl with SDL's batching, software straight into the
# window surface. The share is utime + stime of all the process's threads (/proc/<pid>/stat) over
# SECONDS (default 5) after WARM seconds (default 2), so start-up is left out; each run also gives
# the frames per second it held. Medians of ROUNDS rounds (default 3), ours and testsprite2 in
# turns. Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/sprite-bench-60.sh [build dir] [counts...]
set -u
build=${1:-build/release}
shift || true
counts=${*:-1000 10000}
rounds=${ROUNDS:-3}
warm=${WARM:-2}
seconds=${SECONDS_MEASURED:-5}
bench="$build/bench/sprite_bench"
shim="$build/bench/libframe_cap_shim.so"
. "$(dirname "$0")/testsprite2.sh"
[ -x "$bench" ] && [ -f "$shim" ] || { echo "no $bench or $shim: build sprite_bench and frame_cap_shim" >&2; exit 2; }
[ -n "$testsprite" ] || { echo "no testsprite2 (Debian's libsdl2-tests)" >&2; exit 2; }
shim=$(realpath "$shim")
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system, all threads) of a process so far.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -; }
# share pid: per cent of one core over the measured seconds, after the warm-up.
share() {
  local pid=$1 t0 t1
  sleep "$warm"
  t0=$(cpuTicks "$pid")
  sleep "$seconds"
  t1=$(cpuTicks "$pid")
  awk -v a="$t0" -v b="$t1" -v s="$seconds" -v hz="$ticks" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.1f", 100 * (b - a) / hz / s }'
}
# ours count [--software]: "share fps"
ours() {
  local out pid s fps
  out=$(mktemp)
  "$bench" "$1" --fps 60 --seconds $((warm + seconds + 1)) "${@:2}" > "$out" 2>/dev/null &
  pid=$!
  s=$(share "$pid")
  wait "$pid"
  fps=$(sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p' "$out" | tail -1)
  rm -f "$out"
  echo "$s ${fps:--}"
}
# theirs renderer count VAR=value...: "share fps"; it may hang in its GL teardown under llvmpipe,
# so it is stopped once its frame rate is printed.
theirs() {
  local renderer=$1 count=$2 out pid s fps
  shift 2
  out=$(mktemp)
  (cd "$(dirname "$testsprite")" && exec env "$@" LD_PRELOAD="$shim" ./testsprite2 --geometry 960x540 \
     --renderer "$renderer" --iterations $((60 * (warm + seconds + 1))) "$count" > "$out" 2>&1) &
  pid=$!
  s=$(share "$pid")
  awaitRate "$pid" "$out" 600
  fps=$(rateIn "$out")
  rm -f "$out"
  echo "$s $fps"
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "per cent of one core at 60 frames per second (frames per second held); medians of $rounds rounds"
echo
echo "| sprites | window | ours | testsprite2 | testsprite2 / ours (above 1: ours takes less) |"
echo "|---|---|---|---|---|"
for n in $counts; do
  for kind in opengl software; do
    a=() b=() fa=() fb=()
    for ((r = 0; r < rounds; r++)); do
      if [ "$kind" = opengl ]; then
        read -r s f < <(ours "$n")
        a+=("$s") fa+=("$f")
        read -r s f < <(theirs opengl "$n" SDL_RENDER_BATCHING=1)
      else
        read -r s f < <(ours "$n" --software)
        a+=("$s") fa+=("$f")
        read -r s f < <(theirs software "$n" SDL_FRAMEBUFFER_ACCELERATION=0)
      fi
      b+=("$s") fb+=("$f")
    done
    ma=$(median "${a[@]}") mb=$(median "${b[@]}")
    echo "| $n | $kind | $ma % ($(median "${fa[@]}") fps) | $mb % ($(median "${fb[@]}") fps) | $(ratio "$mb" "$ma") |"
  done
done
