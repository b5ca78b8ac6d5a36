#!/usr/bin/env bash
# The leak suppressions let a leak of our own through fontconfig or Pango be reported, while what
# Pango's own threads keep stays suppressed: under each file the program that shows a box's text
# ends clean, and the same program losing a fontconfig pattern, a Pango layout and a font of
# Pango's fontconfig font map is reported.
set -u
program=$1
shift
failed=0
for suppressions in "$@"; do
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
  if ! clean=$("$program" 2>&1); then
    echo "not clean under $suppressions:"
    echo "$clean"
    failed=1
  fi
  lost=$("$program" leak 2>&1) && { echo "a lost pattern, layout and font pass under $suppressions"; failed=1; }
  for call in FcPatternCreate pango_layout_new; do
    grep -q "in $call" <<<"$lost" || { echo "no leak through $call reported under $suppressions"; failed=1; }
  done
  # The font's stack names no call of Pango's: it is the object made below its fontconfig font map.
  awk -v RS= '/Direct leak/ && /in g_object_new / && /libpangoft2-1\.0\.so/ { found = 1 } END { exit !found }' \
    <<<"$lost" || { echo "no font lost through Pango's font map reported under $suppressions"; failed=1; }
done
[ $failed = 0 ] && echo "ok"
exit $failed
