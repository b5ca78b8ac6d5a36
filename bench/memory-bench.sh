#!/usr/bin/env bash
# Resident memory of the game over MINUTES minutes of game time (default 60) with the credits
# opened every EVERY minutes (default 1) and closed two seconds later, in an OpenGL and in a
# software window, and in the same go the least an SDL program with an OpenGL window holds here
# (minimal_gl_bench: one shader, ten quads, 300 frames), the baseline for the OpenGL window. The
# game is play_scene_bench (the game as its program starts it) on its fast clock: --speed SPEED
# (default 10) runs the game's clock that many times faster than the wall clock, so the hour takes
# MINUTES / SPEED minutes (its frames are as many as the machine draws, each of a longer step);
# SPEED=1 runs it in real time. Pinned and under the present shim as the other scripts
# (measure.sh). Prints the resident memory at each game minute, in the last frame (the window still
# open) and at its peak (VmHWM), in MiB.
#   bench/memory-bench.sh [build dir]
set -u
build=${1:-build/release}
minutes=${MINUTES:-60}
every=${EVERY:-1}
speed=${SPEED:-10}
. "$(dirname "$0")/measure.sh"
scene=$(benchProgram play_scene_bench) || exit 2
minimal=$(benchProgram minimal_gl_bench) || exit 2
storage="$measureDir/storage"
report="$measureDir/report"
limit=$(awk -v m="$minutes" -v s="$speed" 'BEGIN { printf "%d", m * 60 / s + 180 }')

machine
startDisplay
echo "$minutes game minutes at speed $speed, credits every $every minute(s); MiB"
echo
echo "| program | window | last frame | peak | at each game minute |"
echo "|---|---|---|---|---|"
declare -A last peak
for kind in opengl software; do
  rm -rf "$storage" && mkdir -p "$storage"
  # Without the option the game picks the software window on a machine without a GPU.
  option=(--window-hardware=true)
  [ "$kind" = software ] && option=(--window-hardware=false)
  measure "$report" "$limit" OZMIRA_STORAGE_DIR="$storage" -- "$scene" --minutes "$minutes" --speed "$speed" \
    --credits-every "$every" "${option[@]}"
  read -r last[$kind] peak[$kind] opened < <(sed -n 's/^resident MB in the last frame \([0-9.]*\), peak \([0-9.]*\); credits opened \([0-9]*\) times$/\1 \2 \3/p' "$report.out")
  minutesList=$(sed -n 's/^resident MB at each game minute: \(.*\);.*/\1/p' "$report.out")
  frames=$(sed -n 's/^\([0-9]*\) frames in .*/\1/p' "$report.out")
  echo "| play_scene_bench, credits opened ${opened:--} times, ${frames:--} frames | $kind | ${last[$kind]:--} | ${peak[$kind]:--} | ${minutesList:--} |"
done
measure "$report" 120 -- "$minimal"
read -r baseLast basePeak < <(sed -n 's/^resident MB in the last frame \([0-9.]*\), peak \([0-9.]*\)$/\1 \2/p' "$report.out")
echo "| minimal_gl_bench, 300 frames | opengl | ${baseLast:--} | ${basePeak:--} | |"
echo
echo "OpenGL window above the minimal GL program: last frame $(awk -v a="${last[opengl]:-}" -v b="${baseLast:-}" \
  'BEGIN { if (a == "" || b == "") print "-"; else printf "%.1f", a - b }') MiB, peak $(awk -v a="${peak[opengl]:-}" \
  -v b="${basePeak:-}" 'BEGIN { if (a == "" || b == "") print "-"; else printf "%.1f", a - b }') MiB"
