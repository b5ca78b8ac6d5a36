#!/usr/bin/env bash
# The GLIBC_TUNABLES value the bench scripts give testsprite2 must be one glibc takes: a misspelt
# name or a value it refuses is dropped without a word, and testsprite2 would run on glibc's
# defaults. Each name=value that heap_tunables prints must show in the dynamic loader's list of
# tunables under that value.
set -u
program=$1
value=$("$program") || { echo "heap_tunables failed"; exit 1; }
[ -n "$value" ] || { echo "heap_tunables printed nothing"; exit 1; }
loader=$(ldd "$program" | sed -n 's/^[[:space:]]*\(\/[^ ]*ld-linux[^ ]*\).*/\1/p' | head -1)
[ -x "$loader" ] || { echo "no dynamic loader found for $program"; exit 1; }
listed=$(GLIBC_TUNABLES=$value "$loader" --list-tunables) || { echo "$loader --list-tunables failed"; exit 1; }
failed=0
IFS=: read -ra settings <<<"$value"
for setting in "${settings[@]}"; do
  name=${setting%%=*} number=${setting#*=}
  want=$(printf '%s: 0x%x ' "$name" "$number")
  if grep -qF "$want" <<<"$listed"; then
    echo "ok: $setting"
  else
    echo "not taken by glibc: $setting (listed: $(grep -F "$name:" <<<"$listed" || echo nothing))"
    failed=1
  fi
done
exit $failed
