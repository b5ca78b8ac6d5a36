#!/usr/bin/env bash
# Runs ./test.sh in a copy of the project against stand-ins for CMake, CTest, Xvfb and the package
# script, so nothing is built or run: each CTest run must have a folder of its own, since CTest
# writes its log (what ran, what skipped and why) into Testing/ below that folder and a later run
# there would overwrite it.
set -u
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project/scripts" "$work/bin"
cp "$source_root/test.sh" "$work/project/"
stub() {  # path, body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
stub "$work/project/scripts/install-deps.sh" 'true'
stub "$work/bin/cmake" 'true'
stub "$work/bin/ctest" 'while [ $# -gt 0 ]; do [ "$1" = --test-dir ] && echo "$2" >>"$RUNS"; shift; done'
stub "$work/bin/xvfb-run" 'while [ "${1#-}" != "$1" ]; do [ "$1" = -s ] && shift; shift; done; exec "$@"'

if ! out=$(RUNS="$work/runs.txt" PATH="$work/bin:$PATH" "$work/project/test.sh" 2>&1); then
  echo "FAIL: test.sh failed against the stand-ins:"; echo "$out"; exit 1
fi
runs=$(cat "$work/runs.txt" 2>/dev/null)
if [ "$(wc -l <<<"$runs")" -lt 3 ]; then
  echo "FAIL: test.sh ran CTest fewer than three times (release, sanitizer, fuzz):"; echo "$runs"; exit 1
fi
shared=$(sort <<<"$runs" | uniq -d)
if [ -n "$shared" ]; then
  echo "FAIL: CTest runs share a folder, so the later one's log replaces the earlier's:"; echo "$shared"; exit 1
fi
