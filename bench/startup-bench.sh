#!/usr/bin/env bash
# Start-up, from outside: the milliseconds from exec to the first present that holds a picture (a
# pixel that is not black), and the longest gap between presents in the first GAP seconds from
# exec (default 5), of the game and of SDL's testsprite2 (its 100 sprites) in the same window kind:
# the game's OpenGL window against testsprite2's opengl form with batching, the game's
# --window-hardware=false against its software form straight into the window surface, and the game
# as it chooses without the option (on a software rasterizer: the CPU, after asking the driver its
# name) against the software form too. RUNS runs
# of each (default 7), ours and testsprite2 in turns (ours first in odd runs), pinned alike, the
# present shim timing both (measure.sh); the shim ends each program a little after GAP seconds.
# Prints every run (with each gap over 50 ms, its length and where it ends, ms from exec) and the
# medians with min–max of each figure and of the per-run ratios ours / testsprite2.
#   bench/startup-bench.sh [build dir]
set -u
build=${1:-build/release}
runs=${RUNS:-7}
gap=${GAP:-5}
. "$(dirname "$0")/measure.sh"
requireTestsprite
game=$(gameProgram) || exit 2
storage="$measureDir/storage"
report="$measureDir/report"
# The shim ends a program half a second after the gap's seconds have passed since its first present.
window=(PRESENTS_GAP_SECONDS="$gap" PRESENTS_WARM_SECONDS="$gap" PRESENTS_RATE_SECONDS=0.5)

# run kind side: "first-picture-ms first-present-ms picture's-present longest-gap-ms slow-gaps" of one run.
run() {
  if [ "$2" = ours ]; then
    rm -rf "$storage" && mkdir -p "$storage"
    local option=()
    [ "$1" = opengl ] && option=(--window-hardware=true)
    [ "$1" = software ] && option=(--window-hardware=false)
    measure "$report" 60 "${window[@]}" OZMIRA_STORAGE_DIR="$storage" -- "$game" "${option[@]}"
  elif [ "$1" = opengl ]; then
    measure "$report" 60 "${window[@]}" SDL_RENDER_BATCHING=1 -- "$testsprite" --geometry 960x540 --renderer opengl
  else
    measure "$report" 60 "${window[@]}" SDL_FRAMEBUFFER_ACCELERATION=0 -- "$testsprite" --geometry 960x540 --renderer software
  fi
  echo "$(figure "$report" first_picture_ms) $(figure "$report" first_present_ms)" \
    "$(figure "$report" first_picture_present) $(figure "$report" longest_gap_ms) $(figure "$report" slow_gaps)"
}

machine
startDisplay
echo "$runs runs of each, in turns; longest gap over the first $gap s from exec"
declare -A values
for ((r = 1; r <= runs; r++)); do
  echo "run $r, load $(load), $([ $((r % 2)) = 1 ] && echo "ours first" || echo "testsprite2 first"):"
  for kind in opengl software chosen; do
    if [ $((r % 2)) = 1 ]; then
      read -r op oe on og os < <(run "$kind" ours)
      read -r tp te tn tg ts < <(run "$kind" testsprite2)
    else
      read -r tp te tn tg ts < <(run "$kind" testsprite2)
      read -r op oe on og os < <(run "$kind" ours)
    fi
    echo "  $kind: ours first picture $op ms (present $on; first present $oe ms), longest gap $og ms, gaps over 50 ms $os;" \
      "testsprite2 $tp ms (present $tn; first present $te ms), longest gap $tg ms, gaps over 50 ms $ts"
    values[$kind ours picture]+=" $op" values[$kind ours gap]+=" $og"
    values[$kind ts2 picture]+=" $tp" values[$kind ts2 gap]+=" $tg"
    values[$kind picture ratio]+=" $(ratio "$op" "$tp")" values[$kind gap ratio]+=" $(ratio "$og" "$tg")"
  done
done

echo
echo "Medians of $runs runs (min–max), ms:"
echo "| window | ours first picture | testsprite2 first picture | ours / testsprite2 | ours longest gap | testsprite2 longest gap | ours / testsprite2 |"
echo "|---|---|---|---|---|---|---|"
for kind in opengl software chosen; do
  # shellcheck disable=SC2086 # the lists are words
  echo "| $kind | $(spread %.0f ${values[$kind ours picture]}) | $(spread %.0f ${values[$kind ts2 picture]})" \
    "| $(spread %.2f ${values[$kind picture ratio]}) | $(spread %.0f ${values[$kind ours gap]})" \
    "| $(spread %.0f ${values[$kind ts2 gap]}) | $(spread %.2f ${values[$kind gap ratio]}) |"
done
