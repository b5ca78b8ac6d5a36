#!/usr/bin/env bash
# Fails when a layer includes one above it, or code outside the back ends
# includes a third-party library the back ends wrap.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root/src" || exit 2
status=0
check() {  # folder, forbidden include pattern, what is wrong
  local hits
  hits=$(grep -rnE "^\s*#\s*include\s*[<\"]($2)" "$1" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$3:"
    echo "$hits"
    status=1
  fi
}
check runtime 'lumo/|kiln/|backend/|corvexa/|game/|resources/' "runtime includes a layer above it"
check resources 'lumo/|kiln/|backend/|corvexa/|game/' "the resource table includes more than the runtime"
check platform 'corvexa/|game/' "platform includes a layer above it"
check corvexa 'game/|backend/' "engine includes the game or a back end"
check game 'backend/' "game includes a back end"
for dir in runtime resources corvexa game platform/lumo platform/kiln; do
  check "$dir" 'SDL|GL/|EGL/|png\.h|ft2build|freetype|vorbis|ogg/' "$dir includes a library only back ends may use"
done
exit $status
