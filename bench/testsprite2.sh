# Sourced by the sprite benchmark scripts: where Debian's libsdl2-tests put testsprite2 (empty
# when it is not installed), and the median and ratio their tables print.
testsprite=""
for candidate in /usr/libexec/installed-tests/SDL2/testsprite2 /usr/lib/*/installed-tests/SDL2/testsprite2; do
  [ -x "$candidate" ] && testsprite=$candidate && break
done
# awaitRate pid out tries: waits (half a second a try) until testsprite2 has printed its frame rate
# into out or has ended, then stops it: it may hang in its GL teardown under llvmpipe.
awaitRate() {
  local pid=$1 out=$2 tries=$3 i
  for ((i = 0; i < tries; i++)); do
    grep -q "frames per second" "$out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# rateIn out: the last frame rate testsprite2 printed into out, or "-".
rateIn() { sed -n 's/.*INFO: \([0-9.]*\) frames per second.*/\1/p' "$1" | tail -1 | grep . || echo -; }
# median values...: the middle one of those that are not "-", or "-".
median() { printf '%s\n' "$@" | grep -v '^-$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# ratio a b: a / b to two places, or "-" unless both are positive.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }'; }
