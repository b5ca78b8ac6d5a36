#!/usr/bin/env bash
# Moving sprites at 60 frames per second: the whole process's CPU, as a share of one core, of ours
# (sprite_bench capped at 60 through the engine's draw rate) and of SDL's testsprite2 drawing the
# same number of sprites, held at 60 by the present shim (PRESENTS_CAP_FPS; its software renderer
# ignores --vsync), in the strong forms of sprite-bench.sh: opengl with SDL's batching, software
# straight into the window surface. The share is utime + stime of all the process's threads
# (/proc/<pid>/stat) over SECONDS_MEASURED (default 5) after WARM seconds (default 2), so start-up
# is left out; each run also gives the presents per second it held, counted by the shim on both
# sides. Both pinned alike (measure.sh). Medians of ROUNDS rounds (default 5), ours first in odd
# rounds and testsprite2 first in even ones.
#   bench/sprite-bench-60.sh [build dir] [counts...]
set -u
build=${1:-build/release}
shift || true
counts=${*:-1000 10000}
rounds=${ROUNDS:-5}
warm=${WARM:-2}
seconds=${SECONDS_MEASURED:-5}
. "$(dirname "$0")/measure.sh"
requireTestsprite
bench=$(benchProgram sprite_bench) || exit 2
report="$measureDir/report"
# The shim ends each program a second after the measured seconds.
window=(PRESENTS_WARM_SECONDS="$warm" PRESENTS_RATE_SECONDS=$((seconds + 1)))

ours() { share -- "$bench" "$1" --fps 60 --seconds 100000 "${@:2}"; }
theirs() { share PRESENTS_CAP_FPS=60 "${@:3}" -- "$testsprite" --geometry 960x540 --renderer "$1" "$2"; }

machine
startDisplay
echo "per cent of one core at 60 frames per second (presents per second held); medians of $rounds rounds"
echo
echo "| sprites | window | ours | testsprite2 | testsprite2 / ours (above 1: ours takes less) |"
echo "|---|---|---|---|---|"
for n in $counts; do
  for kind in opengl software; do
    a=() b=() fa=() fb=()
    for ((r = 1; r <= rounds; r++)); do
      for side in $([ $((r % 2)) = 1 ] && echo "ours theirs" || echo "theirs ours"); do
        case $side-$kind in
          ours-opengl) read -r s f _ < <(ours "$n") ;;
          ours-software) read -r s f _ < <(ours "$n" --software) ;;
          theirs-opengl) read -r s f _ < <(theirs opengl "$n" SDL_RENDER_BATCHING=1) ;;
          theirs-software) read -r s f _ < <(theirs software "$n" SDL_FRAMEBUFFER_ACCELERATION=0) ;;
        esac
        if [ "$side" = ours ]; then a+=("$s") fa+=("$f"); else b+=("$s") fb+=("$f"); fi
      done
    done
    ma=$(spread %.1f "${a[@]}") mb=$(spread %.1f "${b[@]}")
    echo "| $n | $kind | $ma % ($(spread %.1f "${fa[@]}") fps) | $mb % ($(spread %.1f "${fb[@]}") fps) |" \
      "$(ratio "${mb%% *}" "${ma%% *}") |"
  done
done
