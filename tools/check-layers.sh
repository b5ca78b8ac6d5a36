#!/usr/bin/env bash
# Fails when a layer includes one above it, when the platform's parts include each other against
# their direction (lumo -> kiln -> seam <- back ends), when code outside the back ends includes a
# third-party library the back ends wrap, when a source of the SDL back end uses no SDL, or when
# folders include each other in a cycle.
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
# The SDL back end is SDL's code alone: a source of it that includes no SDL header belongs to the
# seam, kiln or the back end of the library it calls.
if [ -d platform/backend/sdl ]; then
  hits=$(find platform/backend/sdl -name '*.cpp' -exec grep -LE '^\s*#\s*include\s*<SDL' {} + | sort)
  if [ -n "$hits" ]; then
    echo "back end sdl has sources that use no SDL:"
    echo "$hits"
    status=1
  fi
fi
# Wayland's headers: libwayland's own, libdecor's and those wayland-scanner makes of a protocol
# (xdg-shell and the others), in a folder or not.
wayland='([^">]*/)?(wayland-|libdecor|xdg-|[^">/]*-(client|server)-protocol\.h)'
for dir in runtime resources corvexa game platform/lumo platform/kiln platform/render platform/input; do
  check "$dir" "SDL|GL/|EGL/|png\\.h|ft2build|freetype|vorbis|ogg/|alsa/|X11/|fontconfig/|pango/|cairo|glib|hb\\.h|hb-|fribidi|$wayland" "$dir includes a library only back ends may use"
done

# Cycles between folders at every depth: an include from one file to another is an arrow between
# the two sibling folders they sit in below their common folder ("lumo/display -> lumo/events",
# "backend/gl -> render"); a folder's own files, beside its sub-folders, count as "<folder>/.".
# The engine's sub-packages mirror its packages, which use each other; their cycles are listed
# as accepted and do not fail the check.
cycles=$(
  includes . | sed -nE 's#^\./(platform/)?([^:]+):[0-9]+:\s*\#\s*include\s*"([^"]+)".*#\2 \3#p' |
    awk '
      BEGIN {
        split("runtime resources corvexa game lumo kiln render input backend", top)
        for (t in top) known[top[t]] = 1
      }
      {
        n = split($1, a, "/"); m = split($2, b, "/")
        if (!(b[1] in known)) next
        parent = ""; i = 1
        while (i < n && i < m && a[i] == b[i]) { parent = parent a[i] "/"; i++ }
        from = parent (i < n ? a[i] : "."); to = parent (i < m ? b[i] : ".")
        if (from == to) next
        reach[from, to] = 1
        if (!((parent, from) in member)) { member[parent, from] = 1; group[parent] = group[parent] " " from }
        if (!((parent, to) in member)) { member[parent, to] = 1; group[parent] = group[parent] " " to }
      }
      END {
        for (g in group) {
          count = split(group[g], node, " ")
          for (x = 1; x <= count; x++) for (y = 1; y <= count; y++) for (z = 1; z <= count; z++)
            if ((node[y], node[x]) in reach && (node[x], node[z]) in reach) reach[node[y], node[z]] = 1
          for (x = 1; x <= count; x++) {
            if (node[x] in placed) continue
            line = node[x]
            for (y = x + 1; y <= count; y++)
              if ((node[x], node[y]) in reach && (node[y], node[x]) in reach) { placed[node[y]] = 1; line = line " " node[y] }
            if (line == node[x]) continue
            size = split(line, cycle, " ")
            for (y = 2; y <= size; y++)
              for (z = y; z > 1 && cycle[z - 1] > cycle[z]; z--) { t = cycle[z]; cycle[z] = cycle[z - 1]; cycle[z - 1] = t }
            line = cycle[1]
            for (y = 2; y <= size; y++) line = line " <-> " cycle[y]
            print (g ~ /^corvexa\// ? "accepted" : "cycle") " " line
          }
        }
      }' | sort)
accepted=$(sed -nE 's/^accepted /  /p' <<<"$cycles")
if [ -n "$accepted" ]; then
  echo "accepted: engine sub-packages include each other in a cycle, as the packages they mirror do:"
  echo "$accepted"
fi
cycles=$(sed -nE 's/^cycle /  /p' <<<"$cycles")
if [ -n "$cycles" ]; then
  echo "folders include each other in a cycle:"
  echo "$cycles"
  status=1
fi
exit $status
