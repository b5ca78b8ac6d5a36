#!/usr/bin/env bash
# Moving sprites: the engine's frames per second in tile mode (GL, software) and blit mode for
# several sprite counts and one or eight sheets, beside SDL's testsprite2 at the same window size
# and counts in its strongest forms: opengl with SDL's render batching on, and software drawing
# straight into the window surface (SDL_FRAMEBUFFER_ACCELERATION=0). Its default forms (opengl
# unbatched, software through SDL's own GL texture) are shown too, but ratios use the strong ones.
# Every figure is the median of ROUNDS runs (default 3); ours and testsprite2 take turns within
# each round, so load on a shared machine falls on both alike. HOLD60=1 also bisects the largest
# count that holds 60 frames per second. Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 1280x720x24" bench/sprite-bench.sh [build dir] [counts...]
set -u
build=${1:-build/release}
shift || true
counts=${*:-1000 10000 50000}
rounds=${ROUNDS:-3}
bench="$build/bench/sprite_bench"
. "$(dirname "$0")/testsprite2.sh"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 2; }

# Frames per second of ours: the number in "…: 123.4 frames per second; …".
ours() { "$bench" "$@" 2>/dev/null | sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p'; }
# The full line, for the engine's CPU figures.
oursLine() { "$bench" "$@" 2>/dev/null | tail -1; }
# testsprite2 renderer count expectedFps [VAR=value...]: it prints its frame rate when it has run
# the given number of frames (about five seconds' worth at the expected rate), then may hang in
# its GL teardown under llvmpipe: it is stopped once the line is there.
sdl() {
  [ -n "$testsprite" ] || { echo -; return; }
  local renderer=$1 count=$2 expected=$3 dir frames out
  shift 3
  dir=$(dirname "$testsprite")
  frames=$(awk -v f="${expected:-60}" 'BEGIN { n = int(f * 5); print (n < 10 ? 10 : n) }')
  out=$(mktemp)
  (cd "$dir" && exec env "$@" ./testsprite2 --geometry 960x540 --renderer "$renderer" --iterations "$frames" "$count" > "$out" 2>&1) &
  awaitRate $! "$out" 1200
  rateIn "$out"
  rm -f "$out"
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(uname -r); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $rounds rounds; strong forms: opengl with SDL_RENDER_BATCHING=1, software with SDL_FRAMEBUFFER_ACCELERATION=0"
echo
echo "| sprites | sheets | ours GL tiles | ours software tiles | ours blit | ts2 opengl batched | ts2 software direct | ts2 opengl unbatched | ts2 software via GL | GL / opengl batched | software tiles / software direct | blit / software direct |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for n in $counts; do
  for sheets in 1 8; do
    gl=() sw=() bl=() sGl=() sSw=() sGlSlow=() sSwSlow=()
    for ((r = 0; r < rounds; r++)); do
      gl+=("$(ours "$n" --sheets "$sheets" --seconds 3)")
      if [ "$sheets" = 1 ]; then sGl+=("$(sdl opengl "$n" "${gl[-1]}" SDL_RENDER_BATCHING=1)"); fi
      sw+=("$(ours "$n" --sheets "$sheets" --seconds 3 --software)")
      if [ "$sheets" = 1 ]; then sSw+=("$(sdl software "$n" "${sw[-1]}" SDL_FRAMEBUFFER_ACCELERATION=0)"); fi
      bl+=("$(ours "$n" --sheets "$sheets" --seconds 3 --blit)")
      if [ "$sheets" = 1 ] && [ "$r" = 0 ]; then
        sGlSlow+=("$(sdl opengl "$n" "${gl[-1]}" SDL_RENDER_BATCHING=0)")
        sSwSlow+=("$(sdl software "$n" "${sw[-1]}" SDL_FRAMEBUFFER_ACCELERATION=1)")
      fi
    done
    mGl=$(median "${gl[@]}") mSw=$(median "${sw[@]}") mBl=$(median "${bl[@]}")
    # testsprite2 has one texture: the eight-sheet rows compare with its one-texture figures.
    if [ "$sheets" = 1 ]; then
      tGl=$(median "${sGl[@]}") tSw=$(median "${sSw[@]}") tGlSlow=$(median "${sGlSlow[@]}") tSwSlow=$(median "${sSwSlow[@]}")
    fi
    echo "| $n | $sheets | $mGl | $mSw | $mBl | $tGl | $tSw | $tGlSlow | $tSwSlow | $(ratio "$mGl" "$tGl") | $(ratio "$mSw" "$tSw") | $(ratio "$mBl" "$tSw") |"
  done
done

echo
echo "Engine CPU per frame and per sprite (update and draw before the back end):"
for n in $counts; do
  for mode in "" "--software" "--blit"; do oursLine "$n" --seconds 2 $mode; done
done

[ "${HOLD60:-0}" = 1 ] || exit 0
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
