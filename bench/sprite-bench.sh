#!/usr/bin/env bash
# Moving sprites: the engine's frames per second in tile mode (GL, software) and blit mode for
# several sprite counts and one or eight sheets, SDL's testsprite2 with its opengl and software
# renderers at the same window size and counts, and the largest count that holds 60 frames per
# second in each of our modes. Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/sprite-bench.sh [build dir] [counts...]
set -u
build=${1:-build/release}
shift || true
counts=${*:-1000 10000 100000}
bench="$build/bench/sprite_bench"
testsprite=""
for candidate in /usr/libexec/installed-tests/SDL2/testsprite2 /usr/lib/*/installed-tests/SDL2/testsprite2; do
  [ -x "$candidate" ] && testsprite=$candidate && break
done
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 2; }

# Frames per second of ours: the number in "…: 123.4 frames per second; …".
ours() { "$bench" "$@" 2>/dev/null | sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p'; }
# The full line, for the engine's CPU figures.
oursLine() { "$bench" "$@" 2>/dev/null | tail -1; }
# testsprite2 prints its frame rate when it has run the given number of frames (about five
# seconds' worth at the rate given as the third argument), then hangs in its GL teardown under
# llvmpipe: it is stopped once the line is there.
sdl() {
  local dir frames out pid i
  dir=$(dirname "$testsprite")
  frames=$(awk -v f="${3:-60}" 'BEGIN { n = int(f * 5); print (n < 10 ? 10 : n) }')
  out=$(mktemp)
  (cd "$dir" && exec ./testsprite2 --geometry 960x540 --renderer "$1" --iterations "$frames" "$2" > "$out" 2>&1) &
  pid=$!
  for ((i = 0; i < 1200; i++)); do
    grep -q "frames per second" "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  sed -n 's/.*INFO: \([0-9.]*\) frames per second.*/\1/p' "$out" | tail -1 | grep . || echo -
  rm -f "$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }'; }

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(uname -r)"
echo
echo "| sprites | sheets | ours GL tiles | ours software tiles | ours blit | testsprite2 opengl | testsprite2 software | GL / opengl | software tiles / software | blit / software |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for n in $counts; do
  for sheets in 1 8; do
    gl=$(ours "$n" --sheets "$sheets" --seconds 3)
    sw=$(ours "$n" --sheets "$sheets" --seconds 3 --software)
    bl=$(ours "$n" --sheets "$sheets" --seconds 3 --blit)
    if [ "$sheets" = 1 ]; then
      sdlGl=$( [ -n "$testsprite" ] && sdl opengl "$n" "$gl" || echo -)
      sdlSw=$( [ -n "$testsprite" ] && sdl software "$n" "$sw" || echo -)
    fi
    echo "| $n | $sheets | $gl | $sw | $bl | $sdlGl | $sdlSw | $(ratio "$gl" "$sdlGl") | $(ratio "$sw" "$sdlSw") | $(ratio "$bl" "$sdlSw") |"
  done
done

echo
echo "Engine CPU per frame and per sprite (update and draw before the back end):"
for n in $counts; do
  for mode in "" "--software" "--blit"; do oursLine "$n" --seconds 2 $mode; done
done

# The largest count holding 60 frames per second, by bisection between 100 and 200 000.
hold60() {
  local low=100 high=200000 mid fps
  while [ $((high - low)) -gt $((low / 20 + 1)) ]; do
    mid=$(((low + high) / 2))
    fps=$(ours "$mid" --seconds 2 "$@")
    if awk -v f="$fps" 'BEGIN { exit !(f >= 60) }'; then low=$mid; else high=$mid; fi
  done
  echo "$low"
}
echo
echo "Sprites that hold 60 frames per second:"
for sheets in 1 8; do
  echo "  $sheets sheet(s): GL tiles $(hold60 --sheets $sheets), software tiles $(hold60 --sheets $sheets --software), blit $(hold60 --sheets $sheets --blit)"
done
