#!/usr/bin/env bash
# A hover on a credits link in the software window (--window-hardware=false): the real game plays
# PLAY seconds (default 3), a click on CREDITS opens the overlay, and then the pointer either rests
# beside the links (the still credits screen) or moves on and off the first link's icon HOVER_HZ
# times a second (default 10: the icon's alpha goes 1.0 -> 0.8 -> 1.0 each time), by xdotool. The
# whole process's share of one core is taken over SECONDS_MEASURED (default 5) after WARM seconds
# (default 2) from the click, as game-cpu-bench.sh takes it, pinned alike (measure.sh). Given a
# second build folder (one of the code before a change), both are measured in ROUNDS rounds
# (default 5), which build goes first alternating; each round prints the load and the share of
# CPU time the host stole, and the end gives medians with min–max of the shares, of hover over
# still within a round, and of the presents per second.
#   bench/hover-bench.sh [build dir] [baseline build dir]
set -u
build=${1:-build/release}
baseline=${2:-}
rounds=${ROUNDS:-5}
hoverHz=${HOVER_HZ:-10}  # not hz: share() has a local of that name, which hoverCredits would see
export WARM=${WARM:-2}
export SECONDS_MEASURED=${SECONDS_MEASURED:-5}
. "$(dirname "$0")/measure.sh"
games=("$(gameProgram)") || exit 2
names=(ours)
if [ -n "$baseline" ]; then
  games+=("$(build=$baseline gameProgram)") || exit 2
  names+=(baseline)
fi
play=${PLAY:-3}
storage="$measureDir/storage"
report="$measureDir/report"
window=()
# The first link's icon (at the end of the second credits line) and an empty place below the
# lines, in the 960 x 540 window.
onIcon=${ICON_AT:-"901 123"}
offIcon=${OFF_AT:-"700 260"}

# hoverCredits pid: the credits opened, then the pointer on and off the icon until the game ends,
# each move at its due time (xdotool's own start would otherwise slow the rate); how many times
# it went on and off a second is written to the file hoverRate once the game has ended.
hoverCredits() {
  openCredits "$1"
  local shown halfUs
  shown=$(cat "$measureDir/creditsWindow" 2>/dev/null) || return
  halfUs=$((500000 / hoverHz))
  rm -f "$measureDir/hoverRate"
  (
    nowUs() { echo "${EPOCHREALTIME//[.,]/}"; }
    untilUs() { local wait=$(($1 - $(nowUs))); [ "$wait" -le 0 ] || sleep "$(printf '%d.%06d' $((wait / 1000000)) $((wait % 1000000)))"; }
    start=$(nowUs) due=$start times=0
    # shellcheck disable=SC2086 # the places are two words each
    while kill -0 "$1" 2>/dev/null; do
      xdotool mousemove --window "$shown" $onIcon
      untilUs $((due += halfUs))
      xdotool mousemove --window "$shown" $offIcon
      untilUs $((due += halfUs))
      times=$((times + 1))
    done
    awk -v n="$times" -v us="$(($(nowUs) - start))" 'BEGIN { printf "%.1f\n", n * 1e6 / us }' >"$measureDir/hoverRate"
  ) >/dev/null 2>&1 &
}
# stillCredits pid: the credits opened, the pointer beside the links.
stillCredits() {
  openCredits "$1"
  local shown
  shown=$(cat "$measureDir/creditsWindow" 2>/dev/null) || return
  # shellcheck disable=SC2086
  xdotool mousemove --window "$shown" $offIcon
}

# run game still|hover: "share fps main gap" of one run.
# The shim ends the game some seconds after the share is taken: on a busy machine the window can
# show late.
run() {
  rm -rf "$storage" && mkdir -p "$storage"
  local start=stillCredits
  [ "$2" = hover ] && start=hoverCredits
  onStart=$start share OZMIRA_STORAGE_DIR="$storage" PRESENTS_WARM_SECONDS=$((WARM + play)) \
    PRESENTS_RATE_SECONDS=$((SECONDS_MEASURED + 8)) -- "$1" --window-hardware=false
}

machine
startDisplay
echo "software window, credits open; the pointer on and off a link icon $hoverHz times a second against at rest;" \
  "$rounds rounds; ${names[*]}"
declare -A values
for ((r = 1; r <= rounds; r++)); do
  order=("${!games[@]}")
  [ $((r % 2)) = 0 ] && [ ${#games[@]} = 2 ] && order=(1 0)
  for g in "${order[@]}"; do
    name=${names[$g]}
    l=$(load)
    read -r ss sf _ _ < <(run "${games[$g]}" still)
    read -r hs hf _ hg < <(run "${games[$g]}" hover)
    sleep 0.3  # the mover sees the game gone
    q=$(ratio "$hs" "$ss")
    echo "round $r, $name, load $l: still $ss % ($sf fps), hover $hs % ($hf fps, longest gap $hg ms," \
      "on and off $(cat "$measureDir/hoverRate" 2>/dev/null || echo -) times a second), hover / still $q"
    values[$name still]+=" $ss" values[$name hover]+=" $hs" values[$name ratio]+=" $q"
    values[$name sfps]+=" $sf" values[$name hfps]+=" $hf"
  done
done

echo
echo "Medians of $rounds rounds (min–max):"
echo "| build | credits still | hover on and off at $hoverHz Hz | hover / still |"
echo "|---|---|---|---|"
for name in "${names[@]}"; do
  # shellcheck disable=SC2086 # the lists are words
  echo "| $name | $(spread %.1f ${values[$name still]}) % ($(spread %.1f ${values[$name sfps]}) fps)" \
    "| $(spread %.1f ${values[$name hover]}) % ($(spread %.1f ${values[$name hfps]}) fps)" \
    "| $(spread %.2f ${values[$name ratio]}) |"
done
