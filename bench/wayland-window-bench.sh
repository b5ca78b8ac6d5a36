#!/usr/bin/env bash
# The game's window on Wayland against the same window on X11: the whole process's share of one
# core over SECONDS_MEASURED seconds of play (default 20) after WARM seconds (default 5: the
# loading is left out), its resident memory (VmRSS) and proportional share (Pss) at the end, and
# the display servers' share over the same seconds (the Xvfb, and on Wayland weston with it: what
# showing the frames cost them). Windows, one run each a round, in turns (round r starts at window r):
#   x11 software       the CPU-drawn window (--window-hardware=false) on the Xvfb
#   wayland software   the same on a weston nested in that Xvfb (x11 back end, pixman, kiosk
#                      shell, 960 x 540), no X display for the game: its shared-memory buffers
#   wayland routed     the same with SDL_FRAMEBUFFER_ACCELERATION=1: SDL's OpenGL renderer
#   wayland opengl     the OpenGL window (--window-hardware=true) on that weston
# TESTSPRITE=1 adds SDL's testsprite2 (SPRITES sprites, default 15) on the weston in its software
# and OpenGL forms, held at 60 fps by the present shim. Everything (the Xvfb, weston and each
# program) pinned to the same cores, llvmpipe on as many threads (measure.sh). ROUNDS rounds
# (default 3); each run's load and figures, then medians with min–max, and per round the ratio of
# each window's share to the X11 software window's.
#   bench/wayland-window-bench.sh [build dir]
set -u
build=${1:-build/release}
rounds=${ROUNDS:-3}
warm=${WARM:-5}
seconds=${SECONDS_MEASURED:-20}
sprites=${SPRITES:-15}
. "$(dirname "$0")/measure.sh"
game=$(gameProgram) || exit 2
command -v weston >/dev/null || { echo "no weston: apt-get install weston" >&2; exit 2; }
[ "${TESTSPRITE:-0}" = 1 ] && requireTestsprite
runtime="$measureDir/runtime"
storage="$measureDir/storage"
compositor=""

startWeston() {
  mkdir -p "$runtime" && chmod 700 "$runtime"
  taskset -c "$cores" env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY= weston --backend=x11-backend.so \
    --use-pixman --socket=wayland-0 --shell=kiosk-shell.so --width=960 --height=540 --idle-time=0 \
    >"$measureDir/weston.log" 2>&1 &
  compositor=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [ -S "$runtime/wayland-0" ] && sleep 1 && return
    sleep 0.1
  done
  echo "weston did not start: $(tail -1 "$measureDir/weston.log")" >&2
  exit 2
}
stopWeston() {
  [ -n "$compositor" ] || return 0
  kill "$compositor" 2>/dev/null
  wait "$compositor" 2>/dev/null
  compositor=""
}
trap 'stopWeston; stopDisplay; summary; rm -rf "$measureDir"' EXIT

# pss pid: the process's proportional set size in MiB, or "-".
pss() { awk '$1 == "Pss:" { printf "%.1f", $2 / 1024; found = 1 } END { if (!found) print "-" }' "/proc/$1/smaps_rollup" 2>/dev/null || echo -; }
rss() { awk '$1 == "VmRSS:" { printf "%.1f", $2 / 1024; found = 1 } END { if (!found) print "-" }' "/proc/$1/status" 2>/dev/null || echo -; }
percent() { awk -v a="$1" -v b="$2" -v s="$seconds" -v hz="$(getconf CLK_TCK)" 'BEGIN {
  if (a == "-" || b == "-") print "-"; else printf "%.1f", 100 * (b - a) / hz / s }'; }

# serverTicks [weston pid]: the CPU ticks of the Xvfb, and of weston when given.
serverTicks() {
  local x w=0
  x=$(cpuTicks "$xServer")
  [ -z "${1:-}" ] || w=$(cpuTicks "$1")
  awk -v x="$x" -v w="$w" 'BEGIN { if (x == "-" || w == "-") print "-"; else print x + w }'
}

# run window: "share rss pss server" of one run of that window.
run() {
  local vars=(SDL_VIDEODRIVER= SDL_FRAMEBUFFER_ACCELERATION=) program=("$game" --window-hardware=false) server=$compositor
  case "$1" in
    x11*) vars+=(WAYLAND_DISPLAY= XDG_RUNTIME_DIR="$runtime-x11") server="" ;;
    *) vars+=(DISPLAY= WAYLAND_DISPLAY=wayland-0 XDG_RUNTIME_DIR="$runtime") ;;
  esac
  case "$1" in
    "wayland routed") vars+=(SDL_FRAMEBUFFER_ACCELERATION=1) ;;
    "wayland opengl") program=("$game" --window-hardware=true) ;;
    "testsprite2 software") vars+=(LD_PRELOAD="$shim" PRESENTS_CAP_FPS=60 GLIBC_TUNABLES="$heapTunables")
      program=("$testsprite" --geometry 960x540 --renderer software "$sprites") ;;
    "testsprite2 opengl") vars+=(LD_PRELOAD="$shim" PRESENTS_CAP_FPS=60 GLIBC_TUNABLES="$heapTunables" SDL_RENDER_BATCHING=1)
      program=("$testsprite" --geometry 960x540 --renderer opengl "$sprites") ;;
  esac
  rm -rf "$storage" && mkdir -p "$storage" "$runtime-x11" && chmod 700 "$runtime-x11"
  (
    cd "$(dirname "${program[0]}")" || exit 1
    # An empty value stands for unset.
    for v in "${vars[@]}"; do if [ -z "${v#*=}" ]; then unset "${v%%=*}"; else export "${v?}"; fi; done
    export OZMIRA_STORAGE_DIR="$storage" PRESENTS_REPORT="$measureDir/report"
    exec taskset -c "$cores" "${program[@]}"
  ) >"$measureDir/run.out" 2>&1 &
  local pid=$! t0 t1 s0 s1 memory
  sleep "$warm"
  t0=$(cpuTicks "$pid") s0=$(serverTicks "$server")
  sleep "$seconds"
  t1=$(cpuTicks "$pid") s1=$(serverTicks "$server")
  memory="$(rss "$pid") $(pss "$pid")"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$(percent "$t0" "$t1") $memory $(percent "$s0" "$s1")"
}

machine
startDisplay
startWeston
echo "weston nested in it, pinned to cores $cores; $warm s left out, then $seconds s measured; $rounds rounds"
kinds=("x11 software" "wayland software" "wayland routed" "wayland opengl")
[ "${TESTSPRITE:-0}" = 1 ] && kinds+=("testsprite2 software" "testsprite2 opengl")
declare -A values
for ((r = 1; r <= rounds; r++)); do
  declare -A round=()
  for ((k = 0; k < ${#kinds[@]}; k++)); do
    kind=${kinds[$(((k + r - 1) % ${#kinds[@]}))]}
    l=$(load)
    read -r s m p w < <(run "$kind")
    echo "round $r, $kind, load $l: $s % of a core, RSS $m MiB, PSS $p MiB; display server $w %"
    round[$kind]=$s
    values[$kind share]+=" $s" values[$kind rss]+=" $m" values[$kind pss]+=" $p" values[$kind server]+=" $w"
  done
  for kind in "${kinds[@]}"; do values[$kind ratio]+=" $(ratio "${round[$kind]}" "${round[x11 software]}")"; done
done

echo
echo "Medians of $rounds rounds (min–max):"
echo "| window | share of a core | RSS MiB | PSS MiB | display server | share / X11 software window's |"
echo "|---|---|---|---|---|---|"
for kind in "${kinds[@]}"; do
  # shellcheck disable=SC2086 # the lists are words
  echo "| $kind | $(spread %.1f ${values[$kind share]}) % | $(spread %.1f ${values[$kind rss]})" \
    "| $(spread %.1f ${values[$kind pss]}) | $(spread %.1f ${values[$kind server]}) % | $(spread %.2f ${values[$kind ratio]}) |"
done
