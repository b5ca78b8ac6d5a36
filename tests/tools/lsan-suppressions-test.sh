#!/usr/bin/env bash
# The leak suppressions let a leak of our own through fontconfig or Pango be reported, while what
# Pango's own threads keep stays suppressed: under each file the program that shows a box's text
# ends clean, and the same program losing what the libraries hand it is reported, each object as
# a direct leak made in the call that handed it over.
set -u
program=$1
shift
failed=0
# Whether a direct leak was made in `made` below `call`, called from the program itself.
reported() {  # report, call, made
  awk -v RS= -v call="in $2 " -v made="in $3 " '
    /Direct leak/ && index($0, made) {
      n = split($0, frames, "\n")
      for (i = 1; i < n; ++i)
        if (index(frames[i], call) && frames[i + 1] ~ /FontLeaks\.cpp/) found = 1
    }
    END { exit !found }' <<<"$1"
}
for suppressions in "$@"; do
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
  if ! clean=$("$program" 2>&1); then
    echo "not clean under $suppressions:"
    echo "$clean"
    failed=1
  fi
  lost=$("$program" leak 2>&1) && { echo "what the libraries handed over and was lost passes under $suppressions"; failed=1; }
  while read -r call made what; do
    reported "$lost" "$call" "$made" || { echo "$what lost is not reported under $suppressions"; failed=1; }
  done <<'CASES'
FcPatternCreate FcPatternCreate a fontconfig pattern
FcFontMatch FcPatternCreate fontconfig's match
FcFontList FcFontSetCreate fontconfig's list of fonts
pango_layout_new g_object_new a Pango layout
pango_layout_get_iter g_slice_alloc an iterator over a layout
CASES
  # The font's stack names no call of Pango's: it is the object made below its fontconfig font map.
  awk -v RS= '/Direct leak/ && /in g_object_new / && /libpangoft2-1\.0\.so/ { found = 1 } END { exit !found }' \
    <<<"$lost" || { echo "no font lost through Pango's font map reported under $suppressions"; failed=1; }
done
[ $failed = 0 ] && echo "ok"
exit $failed
