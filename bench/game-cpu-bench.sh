#!/usr/bin/env bash
# The game at 60 frames per second: the whole process's share of one core, in its OpenGL window
# (--window-hardware=true) and in its software window (--window-hardware=false), against SDL's
# testsprite2 drawing SPRITES sprites (default 15; the game draws about as many quads a frame),
# held at 60 by the present shim, in its strong forms: opengl with SDL's batching, software
# straight into the window surface. The share is utime + stime of all the process's threads over
# SECONDS_MEASURED (default 5) after WARM seconds (default 3: the game's loading is left out); the
# game's main thread is given alone too (in the OpenGL window the rest is llvmpipe's), and the
# longest gap between presents in the measured seconds (steady frames: under 50 ms). Both pinned
# alike (measure.sh). ROUNDS rounds (default 5), ours first in odd rounds and testsprite2 first in
# even ones; each round's load and ratio, then medians with min–max of the shares and the ratios.
# CREDITS=1 adds the credits as a player opens them, in both window kinds, each beside its own
# testsprite2 run: the game plays PLAY seconds (default 3) from its window showing, blocks and
# texts running, then a click on its CREDITS button (xdotool) opens the overlay over them, and
# the WARM and measured seconds count from the click.
#   bench/game-cpu-bench.sh [build dir]
set -u
build=${1:-build/release}
rounds=${ROUNDS:-5}
sprites=${SPRITES:-15}
export WARM=${WARM:-3}
export SECONDS_MEASURED=${SECONDS_MEASURED:-5}
. "$(dirname "$0")/measure.sh"
requireTestsprite
game=$(gameProgram) || exit 2
play=${PLAY:-3}
storage="$measureDir/storage"
report="$measureDir/report"
# The shim ends each program a second after the measured seconds.
window=(PRESENTS_WARM_SECONDS="$WARM" PRESENTS_RATE_SECONDS=$((SECONDS_MEASURED + 1)))

# ours kind / theirs kind: "share fps main gap" of one run.
# A kind is a window kind, "opengl" or "software", with " credits" for the overlay opened in play.
ours() {
  rm -rf "$storage" && mkdir -p "$storage"
  local hardware=true
  [ "${1% credits}" = software ] && hardware=false
  if [ "$1" != "${1% credits}" ]; then
    # The shim's window starts after the play and ends some seconds after share's, which starts
    # once the window shows.
    onStart=openCredits share OZMIRA_STORAGE_DIR="$storage" PRESENTS_WARM_SECONDS=$((WARM + play)) \
      PRESENTS_RATE_SECONDS=$((SECONDS_MEASURED + 3)) -- "$game" --window-hardware=$hardware
  else
    share OZMIRA_STORAGE_DIR="$storage" -- "$game" --window-hardware=$hardware
  fi
}
theirs() {
  if [ "${1% credits}" = opengl ]; then
    share PRESENTS_CAP_FPS=60 SDL_RENDER_BATCHING=1 -- "$testsprite" --geometry 960x540 --renderer opengl "$sprites"
  else
    share PRESENTS_CAP_FPS=60 SDL_FRAMEBUFFER_ACCELERATION=0 -- "$testsprite" --geometry 960x540 --renderer software "$sprites"
  fi
}

machine
startDisplay
echo "per cent of one core at 60 frames per second; testsprite2 draws $sprites sprites; $rounds rounds"
declare -A values
kinds=(opengl software)
[ "${CREDITS:-0}" = 1 ] && kinds+=("opengl credits" "software credits")
for ((r = 1; r <= rounds; r++)); do
  for kind in "${kinds[@]}"; do
    l=$(load)
    if [ $((r % 2)) = 1 ]; then
      read -r os of om og < <(ours "$kind")
      read -r ts tf _ tg < <(theirs "$kind")
    else
      read -r ts tf _ tg < <(theirs "$kind")
      read -r os of om og < <(ours "$kind")
    fi
    q=$(ratio "$os" "$ts")
    echo "round $r, $kind, load $l: ours $os % ($of fps, main thread $om %, longest gap $og ms)," \
      "testsprite2 $ts % ($tf fps, longest gap $tg ms), ours / testsprite2 $q"
    values[$kind ours]+=" $os" values[$kind main]+=" $om" values[$kind ts2]+=" $ts" values[$kind ratio]+=" $q"
    values[$kind ofps]+=" $of" values[$kind tfps]+=" $tf" values[$kind ogap]+=" $og" values[$kind tgap]+=" $tg"
  done
done

echo
echo "Medians of $rounds rounds (min–max):"
echo "| window | ours | ours, main thread | ours, longest gap | testsprite2 | testsprite2, longest gap | ours / testsprite2 (at most 1: ours takes no more) |"
echo "|---|---|---|---|---|---|---|"
for kind in "${kinds[@]}"; do
  # shellcheck disable=SC2086 # the lists are words
  echo "| $kind | $(spread %.1f ${values[$kind ours]}) % ($(spread %.1f ${values[$kind ofps]}) fps)" \
    "| $(spread %.1f ${values[$kind main]}) % | $(spread %.1f ${values[$kind ogap]}) ms" \
    "| $(spread %.1f ${values[$kind ts2]}) % ($(spread %.1f ${values[$kind tfps]}) fps) | $(spread %.1f ${values[$kind tgap]}) ms" \
    "| $(spread %.3f ${values[$kind ratio]}) |"
done
