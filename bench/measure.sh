# shellcheck shell=bash
# Sourced by the bench scripts: how a program is run and measured from outside, the same way for
# ours and for SDL's testsprite2 (Debian's libsdl2-tests). Every program runs on the same cores
# (CORES, default 0-3) with llvmpipe on as many threads (LP_NUM_THREADS, default the number of
# those cores), under an Xvfb the script starts on the same cores (OWN_X=0 uses $DISPLAY as it is,
# unpinned), with the present shim preloaded (PresentShim.cpp), which writes the figures.
# testsprite2 runs with the heap our programs set at start (runtime::keepFreedHeap), through
# GLIBC_TUNABLES made from the same numbers (heap_tunables): with glibc's defaults the memory
# llvmpipe frees every frame goes back to the system at once, and its OpenGL form loses some 40 %
# of its rate to faulting it in again.
# Set build to the build folder before sourcing.
cores=${CORES:-0-3}
coreCount=$(awk -v list="$cores" 'BEGIN {
  n = split(list, parts, ",")
  for (i = 1; i <= n; i++) { if (split(parts[i], r, "-") == 2) count += r[2] - r[1] + 1; else count++ }
  print count }')
export LP_NUM_THREADS=${LP_NUM_THREADS:-$coreCount}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
measureDir=$(mktemp -d)
xServer=""
trap 'stopDisplay; summary; rm -rf "$measureDir"' EXIT

shim=$(realpath "$build/bench/libpresent_shim.so" 2>/dev/null)
[ -f "$shim" ] || { echo "no $build/bench/libpresent_shim.so: build present_shim" >&2; exit 2; }
testsprite=""
for candidate in /usr/libexec/installed-tests/SDL2/testsprite2 /usr/lib/*/installed-tests/SDL2/testsprite2; do
  [ -x "$candidate" ] && testsprite=$candidate && break
done
# benchProgram name: the absolute path of the build's bench/name; stops the script when it is missing.
benchProgram() {
  local path
  path=$(realpath "$build/bench/$1" 2>/dev/null)
  [ -x "$path" ] || { echo "no $build/bench/$1: build it first" >&2; return 2; }
  echo "$path"
}
# gameProgram: the absolute path of the build's ozmira; stops the script when it is missing.
gameProgram() {
  local path=$build/ozmira
  [ -x "$path" ] || path=$(find "$build" -name ozmira -type f -perm -u+x | head -1)
  [ -x "$path" ] || { echo "no ozmira in $build: build it first" >&2; return 2; }
  realpath "$path"
}
heapTunables=$("$build/bench/heap_tunables" 2>/dev/null)
[ -n "$heapTunables" ] || { echo "no $build/bench/heap_tunables: build it first" >&2; exit 2; }
requireTestsprite() { [ -n "$testsprite" ] || { echo "no testsprite2: apt-get install libsdl2-tests" >&2; exit 2; }; }

# startDisplay: an Xvfb of our own on the cores, unless OWN_X=0 and a display is given.
startDisplay() {
  if [ "${OWN_X:-1}" = 0 ] && [ -n "${DISPLAY:-}" ]; then
    echo "X server: $DISPLAY as given, not pinned by this script"
    return
  fi
  local number="$measureDir/display" i
  taskset -c "$cores" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
  xServer=$!
  for ((i = 0; i < 100; i++)); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start" >&2; exit 2; }
  DISPLAY=":$(head -1 "$number")"
  export DISPLAY
  echo "X server: Xvfb $DISPLAY started here on cores $cores"
}
stopDisplay() {
  [ -n "$xServer" ] || return 0
  kill "$xServer" 2>/dev/null
  wait "$xServer" 2>/dev/null
  xServer=""
}

# measure report seconds [VAR=value...] -- program args...: runs the program from its own folder,
# pinned, with the shim and the given variables (testsprite2 with our heap's too), its exec time
# in PRESENTS_EXEC_NS; the shim's
# report goes to the file report, its pid to report.pid, its output to report.out. A program still
# running after the given seconds is killed (then there is no report).
measure() {
  local report=$1 limit=$2 vars=() pid i
  shift 2
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  [ "$1" = "$testsprite" ] && vars=(GLIBC_TUNABLES="$heapTunables" "${vars[@]}")
  rm -f "$report"
  (
    taskset -pc "$cores" "$BASHPID" >/dev/null
    cd "$(dirname "$1")" || exit 1
    [ ${#vars[@]} = 0 ] || export "${vars[@]}"
    export PRESENTS_REPORT=$report LD_PRELOAD=$shim
    PRESENTS_EXEC_NS=${EPOCHREALTIME//[.,]/}000 exec "$@"
  ) >"$report.out" 2>&1 &
  pid=$!
  echo "$pid" >"$report.pid"
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# figure report name: one figure of a report, or "-".
figure() { awk -v name="$2" '$1 == name { print $2; found = 1 } END { if (!found) print "-" }' "$1" 2>/dev/null || echo -; }

# spread format values...: "median (min–max)" of those that are not "-" in the printf format, or "-".
spread() {
  local format=$1
  shift
  printf '%s\n' "$@" | grep -v -e '^-$' -e '^$' | sort -g | awk -v f="$format" '{ v[NR] = $1 } END {
    if (!NR) { print "-"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf f " (" f "–" f ")\n", m, v[1], v[NR] }'
}
# ratio a b: a / b to three places, or "-" unless both are positive.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.3f", a / b; else print "-" }'; }
# The CPU time the host took from this machine, /proc/stat's eighth cpu field, as a share of all
# CPU time since the last call (or since the script began): a slow host slows both sides alike,
# but a figure taken with much stolen is not the machine's own.
cpuTimes() { awk '$1 == "cpu" { print $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9, $9; exit }' /proc/stat; }
cpuTimes >"$measureDir/cpu-times"
cpuTimes >"$measureDir/start-times"
stolen() {  # [file of the reading to count from, kept as it is]
  local now before
  now=$(cpuTimes)
  before=$(cat "${1:-$measureDir/cpu-times}")
  [ -n "${1:-}" ] || echo "$now" >"$measureDir/cpu-times"
  awk -v n="$now" -v b="$before" 'BEGIN { split(n, x, " "); split(b, y, " ")
    t = x[1] - y[1]; if (t > 0) printf "%.1f %%", 100 * (x[2] - y[2]) / t; else print "0.0 %" }'
}
summary() { [ -f "$measureDir/start-times" ] && echo "end: load $(cut -d' ' -f1-3 /proc/loadavg), stolen over the whole run $(stolen "$measureDir/start-times")"; }
# The one-minute load and the share stolen since the last reading.
load() { echo "$(cut -d' ' -f1 /proc/loadavg), stolen $(stolen)"; }
machine() {
  echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores; $(uname -r)"
  echo "pinned to cores $cores, LP_NUM_THREADS=$LP_NUM_THREADS on both sides; load $(cut -d' ' -f1-3 /proc/loadavg), stolen since boot $(awk '$1 == "cpu" { printf "%.1f %%", 100 * $9 / ($2 + $3 + $4 + $5 + $6 + $7 + $8 + $9) }' /proc/stat)"
  echo "testsprite2 with the heap of ours: GLIBC_TUNABLES=$heapTunables"
}

# openCredits pid: once the game's window shows, PLAY seconds of play (default 3), then a left
# click on CREDITS (at window position 58, 505, as in the end-to-end test); the window's id is
# written to the file creditsWindow in the measuring folder.
openCredits() {
  local shown="" i
  rm -f "$measureDir/creditsWindow"
  for ((i = 0; i < 200 && ${#shown} == 0; i++)); do
    shown=$(xdotool search --onlyvisible --pid "$1" --name '^Ozmira$' 2>/dev/null | head -1)
    [ -n "$shown" ] || sleep 0.05
  done
  [ -n "$shown" ] || { echo "$(basename "$0"): no game window showed to click CREDITS in" >&2; return; }
  sleep "${PLAY:-3}"
  xdotool mousemove --window "$shown" 58 505 click --window "$shown" 1
  echo "$shown" >"$measureDir/creditsWindow"
}

# CPU ticks (user + system) of a process so far: all its threads, or of the thread given second.
cpuTicks() { awk '{ print $14 + $15 }' "/proc/$1${2:+/task/$2}/stat" 2>/dev/null || echo -; }
# share [VAR=value...] -- program args...: "share fps main gap" of one run: per cent of one core
# over SECONDS_MEASURED (default 5) after WARM seconds (default 2), the presents per second the
# shim counted, the main thread's per cent alone, and the longest gap (ms) between those presents. Expects window=(shim settings) and report=file.
# With onStart=function set, it is called with the program's pid before the WARM seconds begin.
share() {
  local warm=${WARM:-2} seconds=${SECONDS_MEASURED:-5} hz pid t0 t1 m0 m1 percent
  hz=$(getconf CLK_TCK)
  rm -f "$report.pid"
  measure "$report" 120 "${window[@]}" "$@" &
  local runner=$!
  until [ -s "$report.pid" ] || ! kill -0 "$runner" 2>/dev/null; do sleep 0.05; done
  pid=$(cat "$report.pid" 2>/dev/null)
  [ -z "${onStart:-}" ] || "$onStart" "$pid"
  sleep "$warm"
  t0=$(cpuTicks "$pid") m0=$(cpuTicks "$pid" "$pid")
  sleep "$seconds"
  t1=$(cpuTicks "$pid") m1=$(cpuTicks "$pid" "$pid")
  wait "$runner"
  percent() { awk -v a="$1" -v b="$2" -v s="$seconds" -v hz="$hz" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.1f", 100 * (b - a) / hz / s }'; }
  echo "$(percent "$t0" "$t1") $(figure "$report" rate_fps) $(percent "$m0" "$m1") $(figure "$report" rate_longest_gap_ms)"
}
