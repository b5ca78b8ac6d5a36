#!/usr/bin/env bash
# Moving sprites, ours (sprite_bench: the engine in tile mode with GL, tile mode on the CPU, blit
# mode) against SDL's testsprite2 in its strongest forms at the same window size and counts:
# opengl with SDL's render batching on (SDL_RENDER_BATCHING=1: a named renderer has it off), and
# software drawing straight into the window surface (SDL_FRAMEBUFFER_ACCELERATION=0: otherwise SDL
# uploads the surface through a GL texture on X11), and with the heap settings our programs set
# (measure.sh) rather than glibc's defaults, which cost its OpenGL form a third of its rate at
# 10 000 sprites and more. FORMS=1 first measures those against
# testsprite2's other forms, to show which are strongest here (with ROUNDS=0, only that).
#
# Both sides are measured alike, from outside (measure.sh): pinned to the same cores with as many
# llvmpipe threads, the present shim counting presents per second over SECONDS_MEASURED (default 3)
# after WARM seconds (default 1) from the first present; the shim ends both programs at the end of
# that window, so no frame that was not presented is counted. testsprite2 would not end by itself:
# its --iterations does not stop it. Each of ROUNDS rounds (default 5) runs every form of ours and
# its own testsprite2 run, ours first in odd rounds and testsprite2 first in even ones; the ratio
# of each round is ours / testsprite2, and the table gives the median of those ratios with their
# min–max. Ours packs its eight sheets into one atlas page and draws them in one batch, so the
# eight-sheet rows compare it twice: with testsprite2 given eight textures of its sprite through
# the shim and drawing them grouped, one run per texture (PRESENTS_SHEETS=8,
# PRESENTS_SHEETS_GROUPED=1: eight texture switches a frame, as eight sheets drawn sheet by sheet
# would cost without an atlas), and with testsprite2 on its one texture, the fair figure for
# what ours draws. Twins drawn in turn, a switch at every draw, would measure llvmpipe's cost of a
# texture switch (about 80 µs) rather than the drawing.
# Our sprites are as large as testsprite2's (32 × 32) and show as many opaque texels (368, a disc
# in 22 rows against its picture's 21), moving by 1 to 3 pixels a frame at 60 frames a second.
#   bench/sprite-bench.sh [build dir] [counts...]
# ENGINE=1 adds the engine's CPU per frame and sprite (sprite_bench's own figures, pinned alike);
# HOLD60=1 bisects the largest count that holds 60 presents per second. FORMS_OURS picks which of
# our forms the rounds run (default "gl software blit"; the table shows "-" for the others).
set -u
build=${1:-build/release}
shift || true
counts=${*:-1000 10000 50000}
rounds=${ROUNDS:-5}
warm=${WARM:-1}
measured=${SECONDS_MEASURED:-3}
. "$(dirname "$0")/measure.sh"
requireTestsprite
bench=$(benchProgram sprite_bench) || exit 2
report="$measureDir/report"
window=(PRESENTS_WARM_SECONDS="$warm" PRESENTS_RATE_SECONDS="$measured")

# ours count sheets [mode]: presents per second; sprite_bench runs until the shim ends it.
ours() {
  measure "$report" 300 "${window[@]}" -- "$bench" "$1" --sheets "$2" --seconds 100000 "${@:3}"
  figure "$report" rate_fps
}
# theirs renderer count sheets [VAR=value...] [-- its options...]: presents per second of testsprite2.
theirs() {
  local renderer=$1 count=$2 sheets=$3 vars=()
  shift 3
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift || true
  measure "$report" 300 "${window[@]}" PRESENTS_SHEETS="$sheets" "${vars[@]}" -- "$testsprite" --geometry 960x540 \
    --renderer "$renderer" "$@" "$count"
  figure "$report" rate_fps
}
strongGl=(opengl SDL_RENDER_BATCHING=1)
strongSoftware=(software SDL_FRAMEBUFFER_ACCELERATION=0)

machine
startDisplay
echo "presents per second over ${measured} s after ${warm} s, counted by the present shim on both sides; $rounds rounds"

if [ "${FORMS:-0}" = 1 ]; then
  echo
  echo "testsprite2's forms, one sheet, presents per second (one run each):"
  echo "| sprites | opengl batched | opengl | opengl batched, geometry | opengles2 batched | opengles2 | software direct | software via GL texture | software direct, geometry |"
  echo "|---|---|---|---|---|---|---|---|---|"
  for n in $counts; do
    echo "| $n | $(theirs opengl "$n" 1 SDL_RENDER_BATCHING=1) | $(theirs opengl "$n" 1 SDL_RENDER_BATCHING=0)" \
      "| $(theirs opengl "$n" 1 SDL_RENDER_BATCHING=1 -- --use-rendergeometry mode1)" \
      "| $(theirs opengles2 "$n" 1 SDL_RENDER_BATCHING=1) | $(theirs opengles2 "$n" 1 SDL_RENDER_BATCHING=0)" \
      "| $(theirs software "$n" 1 SDL_FRAMEBUFFER_ACCELERATION=0) | $(theirs software "$n" 1 SDL_FRAMEBUFFER_ACCELERATION=1)" \
      "| $(theirs software "$n" 1 SDL_FRAMEBUFFER_ACCELERATION=0 -- --use-rendergeometry mode1) |"
  done
fi
[ "$rounds" -gt 0 ] || exit 0

# Per form, the round's figures as words: ratios, ours, testsprite2's.
declare -A ratios ourRates theirRates their
table=()
for n in $counts; do
  for sheets in 1 8; do
    echo
    echo "$n sprites, $sheets sheet(s):"
    ratios=() ourRates=() theirRates=()
    # The testsprite2 runs each round compares with, as "row label:its textures:shim setting".
    if [ "$sheets" = 1 ]; then kinds=("1:1:"); else kinds=("8; ts2 8 twins grouped:8:PRESENTS_SHEETS_GROUPED=1" "8; ts2 one texture:1:"); fi
    for ((r = 1; r <= rounds; r++)); do
      line="  round $r, load $(load), $([ $((r % 2)) = 1 ] && echo "ours first" || echo "testsprite2 first"):"
      for form in ${FORMS_OURS:-gl software blit}; do
        case $form in
          gl) mode=() strong=("${strongGl[@]}") ;;
          software) mode=(--software) strong=("${strongSoftware[@]}") ;;
          blit) mode=(--blit) strong=("${strongSoftware[@]}") ;;
        esac
        [ $((r % 2)) = 1 ] && a=$(ours "$n" "$sheets" "${mode[@]}")
        their=()
        for kind in "${kinds[@]}"; do
          IFS=: read -r label theirSheets grouping <<<"$kind"
          their[$label]=$(theirs "${strong[0]}" "$n" "$theirSheets" ${grouping:+"$grouping"} "${strong[@]:1}")
        done
        [ $((r % 2)) = 0 ] && a=$(ours "$n" "$sheets" "${mode[@]}")
        line+=" $form $a"
        for kind in "${kinds[@]}"; do
          label=${kind%%:*}
          q=$(ratio "$a" "${their[$label]}")
          ratios[$form/$label]+=" $q" ourRates[$form/$label]+=" $a" theirRates[$form/$label]+=" ${their[$label]}"
          line+=" / ${their[$label]} = $q"
        done
        line+=";"
      done
      echo "${line%;}, load after $(load)"
    done
    for kind in "${kinds[@]}"; do
      label=${kind%%:*}
      row="| $n | $label |"
      for form in gl software blit; do
        # shellcheck disable=SC2086 # the lists are words
        row+=" $(spread %.1f ${ourRates[$form/$label]-}) | $(spread %.1f ${theirRates[$form/$label]-}) | $(spread %.2f ${ratios[$form/$label]-}) |"
      done
      table+=("$row")
    done
  done
done

echo
echo "Medians of $rounds rounds (min–max): presents per second and per-round ratios ours / testsprite2; GL against"
echo "opengl batched, software tiles and blit each against their own runs of software direct."
echo "| sprites | sheets | ours GL tiles | ts2 opengl batched | GL ratio | ours software tiles | ts2 software direct | software ratio | ours blit | ts2 software direct | blit ratio |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"

if [ "${ENGINE:-0}" = 1 ]; then
  echo
  echo "Engine CPU per frame and per sprite (update and draw before the back end), sprite_bench's own line:"
  for n in $counts; do
    for mode in "" --software --blit; do
      measure "$report" 120 -- "$bench" "$n" --seconds 2 $mode
      grep "frames per second" "$report.out" || echo "sprite_bench $n $mode: no figure"
    done
  done
fi

[ "${HOLD60:-0}" = 1 ] || exit 0
# The largest count holding 60 presents per second, by bisection between 100 and 200 000.
hold60() {
  local low=100 high=200000 mid fps
  while [ $((high - low)) -gt $((low / 20 + 1)) ]; do
    mid=$(((low + high) / 2))
    fps=$(ours "$mid" "$@")
    if awk -v f="$fps" 'BEGIN { exit !(f >= 60) }'; then low=$mid; else high=$mid; fi
  done
  echo "$low"
}
echo
echo "Sprites that hold 60 presents per second:"
for sheets in 1 8; do
  echo "  $sheets sheet(s): GL tiles $(hold60 "$sheets"), software tiles $(hold60 "$sheets" --software), blit $(hold60 "$sheets" --blit)"
done
