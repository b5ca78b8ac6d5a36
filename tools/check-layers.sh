#!/usr/bin/env bash
# Fails when a layer includes one above it, when the platform's parts include each other against
# their direction (lumo -> kiln -> seam <- back ends), when code outside the back ends includes a
# third-party library the back ends wrap, or when platform folders include each other in a cycle.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root/src" || exit 2
status=0
includes() {  # folder: every quoted or angled include as "file:line:text"
  grep -rnE '^\s*#\s*include\s*[<"]' "$1" 2>/dev/null
}
check() {  # folder, forbidden include pattern, what is wrong
  local hits
  hits=$(includes "$1" | grep -E ":[0-9]+:\s*#\s*include\s*[<\"]($2)")
  if [ -n "$hits" ]; then
    echo "$3:"
    echo "$hits"
    status=1
  fi
}
check runtime 'lumo/|kiln/|backend/|render/|input/|corvexa/|game/|resources/' "runtime includes a layer above it"
check resources 'lumo/|kiln/|backend/|render/|input/|corvexa/|game/' "the resource table includes more than the runtime"
check platform 'corvexa/|game/' "platform includes a layer above it"
check platform/render 'lumo/|kiln/|backend/|resources/' "the render seam includes more than the seam and the runtime"
check platform/input 'lumo/|kiln/|backend/|resources/' "the input seam includes more than the seam and the runtime"
check platform/kiln 'lumo/' "kiln includes lumo"
check corvexa 'game/|backend/|render/|input/' "engine includes more of the platform than lumo and kiln"
check game 'backend/|render/|input/' "game includes the platform below lumo and kiln"
for dir in platform/backend/*/; do
  name=$(basename "$dir")
  check "${dir%/}" 'lumo/|kiln/|resources/' "back end $name includes lumo, kiln or the resources"
  hits=$(includes "${dir%/}" | grep -E ':[0-9]+:\s*#\s*include\s*"backend/' | grep -vE ":[0-9]+:\s*#\s*include\s*\"backend/$name/")
  if [ -n "$hits" ]; then
    echo "back end $name includes another back end:"
    echo "$hits"
    status=1
  fi
done
for dir in runtime resources corvexa game platform/lumo platform/kiln platform/render platform/input; do
  check "$dir" 'SDL|GL/|EGL/|png\.h|ft2build|freetype|vorbis|ogg/' "$dir includes a library only back ends may use"
done

# Cycles between the platform's folders (lumo, kiln, render, input and each back end).
cycles=$(
  includes platform | sed -nE 's#^platform/([^:]+):[0-9]+:\s*\#\s*include\s*"([^"]+)".*#\1 \2#p' |
    awk '
      function part(path, p) {
        split(path, p, "/")
        if (p[1] == "backend") return "backend/" p[2]
        if (p[1] == "lumo" || p[1] == "kiln" || p[1] == "render" || p[1] == "input") return p[1]
        return ""
      }
      {
        from = part($1); to = part($2)
        if (from != "" && to != "" && from != to) { reach[from, to] = 1; names[from] = 1; names[to] = 1 }
      }
      END {
        for (k in names) for (i in names) for (j in names)
          if ((i, k) in reach && (k, j) in reach) reach[i, j] = 1
        for (i in names) for (j in names)
          if (i < j && (i, j) in reach && (j, i) in reach) print "  " i " <-> " j
      }' | sort)
if [ -n "$cycles" ]; then
  echo "platform folders include each other in a cycle:"
  echo "$cycles"
  status=1
fi
exit $status
