# Sourced by the sprite benchmark scripts: where Debian's libsdl2-tests put testsprite2 (empty
# when it is not installed), and the median and ratio their tables print.
testsprite=""
for candidate in /usr/libexec/installed-tests/SDL2/testsprite2 /usr/lib/*/installed-tests/SDL2/testsprite2; do
  [ -x "$candidate" ] && testsprite=$candidate && break
done
# median values...: the middle one of those that are not "-", or "-".
median() { printf '%s\n' "$@" | grep -v '^-$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# ratio a b: a / b to two places, or "-" unless both are positive.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a > 0) printf "%.2f", a / b; else print "-" }'; }
