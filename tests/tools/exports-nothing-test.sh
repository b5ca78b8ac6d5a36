#!/usr/bin/env bash
# The program exports none of its own code: a module beside it carries what it needs, so nothing of
# the program's state can be reached, or mistaken, from outside. What its dynamic symbol table may
# still define is the toolchain's (copies of libraries' data, templates a library binds to); a name
# in one of the tree's own namespaces there is an export of ours.
set -u
program=$1
source=$2
namespaces=$(grep -rhoE '^namespace [A-Za-z_][A-Za-z0-9_]*' "$source/src" | cut -d' ' -f2 | sort -u | paste -sd'|')
[ -n "$namespaces" ] || { echo "no namespaces found below $source/src"; exit 2; }
symbols=$(nm -D --defined-only --demangle "$program") || { echo "nm cannot read $program"; exit 2; }
ours=$(grep -E "(^|[^A-Za-z0-9_])($namespaces)::" <<<"$symbols")
if [ -n "$ours" ]; then
  echo "$program exports $(wc -l <<<"$ours") symbols of its own code:"
  head -20 <<<"$ours"
  exit 1
fi
echo "ok"
