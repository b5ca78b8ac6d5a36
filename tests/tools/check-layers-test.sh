#!/usr/bin/env bash
# Feeds the layering check small source trees: a clean one passes, each wrong include fails and
# is named in the report, and a cycle between the engine's sub-packages is listed as accepted.
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

tree() {  # a fresh tree with one file per platform part, each including only what it may
  rm -rf "$work/src"
  mkdir -p "$work/src"/{runtime,corvexa/{group,system},game/ui,platform/{lumo/{display/text,events,ui},kiln/{app,system,utils},render,input,backend/gl,backend/sdl}}
  echo '#include <cstdint>' >"$work/src/runtime/Number.h"
  echo '#include "runtime/Number.h"' >"$work/src/platform/render/Renderer.h"
  echo '#include "render/Renderer.h"' >"$work/src/platform/input/InputEvent.h"
  printf '#include "render/Renderer.h"\n#include <GL/gl.h>\n' >"$work/src/platform/backend/gl/GlRenderer.h"
  printf '#include "input/InputEvent.h"\n#include <SDL.h>\n' >"$work/src/platform/backend/sdl/SdlEvents.h"
  echo '#include "runtime/Number.h"' >"$work/src/platform/kiln/Signal.h"
  echo '#include "kiln/Signal.h"' >"$work/src/platform/kiln/system/System.h"
  printf '#include "kiln/Signal.h"\n#include "kiln/system/System.h"\n' >"$work/src/platform/kiln/utils/Preloader.h"
  printf '#include "backend/sdl/SdlEvents.h"\n#include "input/InputEvent.h"\n#include "kiln/utils/Preloader.h"\n' \
    >"$work/src/platform/kiln/app/Window.h"
  echo '#include "runtime/Number.h"' >"$work/src/platform/lumo/events/Event.h"
  echo '#include "lumo/events/Event.h"' >"$work/src/platform/lumo/ui/GameInput.h"
  printf '#include "kiln/app/Window.h"\n#include "backend/gl/GlRenderer.h"\n#include "lumo/ui/GameInput.h"\n' \
    >"$work/src/platform/lumo/display/Stage.h"
  echo '#include "lumo/display/Stage.h"' >"$work/src/platform/lumo/display/text/Glyphs.h"
  echo '#include "lumo/display/Stage.h"' >"$work/src/corvexa/CvxGame.h"
  echo '#include "corvexa/CvxGame.h"' >"$work/src/corvexa/group/CvxGroup.h"
  echo '#include "corvexa/group/CvxGroup.h"' >"$work/src/corvexa/system/CvxG.h"
  echo '#include "corvexa/CvxGame.h"' >"$work/src/game/ui/Button.h"
  echo '#include "corvexa/CvxGame.h"' >"$work/src/game/Main.h"
  printf '#include "game/Main.h"\n#include "game/ui/Button.h"\n' >"$work/src/game/Main.cpp"
}

expect() {  # pass|fail, file to add the include to (or -), include, text the report must name
  local want=$1 file=$2 include=$3 named=$4 out rc
  tree
  [ "$file" != - ] && echo "#include $include" >>"$work/src/$file"
  out=$("$checker" "$work" 2>&1)
  rc=$?
  if [ "$want" = pass ] && { [ $rc -ne 0 ] || ! grep -qF "$named" <<<"$out"; }; then
    echo "FAIL: a clean tree with $include in $file was rejected or did not name '$named':"; echo "$out"
    failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF "$named" <<<"$out"; }; then
    echo "FAIL: $include in $file was not reported as '$named' (exit $rc):"; echo "$out"; failures=$((failures + 1))
  fi
}

expect pass - '' ''
expect fail platform/backend/gl/GlRenderer.h '"lumo/display/Stage.h"' "back end gl includes lumo"
expect fail platform/backend/gl/GlRenderer.h '"backend/sdl/SdlEvents.h"' "back end gl includes another back end"
expect fail platform/render/Renderer.h '"kiln/app/Window.h"' "the render seam includes more"
expect fail platform/kiln/app/Window.h '"lumo/display/Stage.h"' "kiln includes lumo"
expect fail corvexa/CvxGame.h '"render/Renderer.h"' "engine includes more of the platform"
expect fail corvexa/CvxGame.h '"backend/gl/GlRenderer.h"' "engine includes more of the platform"
expect fail runtime/Number.h '"input/InputEvent.h"' "runtime includes a layer above it"
expect fail platform/lumo/display/Stage.h '<SDL.h>' "platform/lumo includes a library"
expect fail platform/kiln/app/Window.h '<alsa/asoundlib.h>' "platform/kiln includes a library"
# The text library and what lies under it.
for header in '<pango/pangocairo.h>' '<cairo.h>' '<glib.h>' '<hb.h>' '<fribidi.h>'; do
  expect fail platform/kiln/app/Window.h "$header" "platform/kiln includes a library"
done
# Wayland's headers, which sit where every layer finds them, are the back ends' alone.
expect pass platform/backend/sdl/SdlEvents.h '<wayland-client.h>' ''
for header in '<wayland-client.h>' '<wayland-client-protocol.h>' '<wayland-egl.h>' '<libdecor-0/libdecor.h>' \
  '"xdg-shell-client-protocol.h"' '"protocols/viewporter-client-protocol.h"'; do
  expect fail platform/kiln/app/Window.h "$header" "platform/kiln includes a library"
  expect fail game/Main.h "$header" "game includes a library"
done
expect pass platform/kiln/app/Window.h '"backend/sdl/WaylandWindow.h"' ''
# Every source of the SDL back end calls SDL; one that does not is named.
expect pass platform/backend/sdl/SdlEvents.cpp '<SDL.h>' ''
expect fail platform/backend/sdl/KeyboardHolder.cpp '"input/InputEvent.h"' "back end sdl has sources that use no SDL:
platform/backend/sdl/KeyboardHolder.cpp"
expect fail platform/render/Renderer.h '"input/InputEvent.h"' "input <-> render"
# Cycles between sub-folders, at any depth; a folder's own files are "<folder>/.".
expect fail platform/lumo/events/Event.h '"lumo/ui/GameInput.h"' "lumo/events <-> lumo/ui"
expect fail platform/kiln/system/System.h '"kiln/app/Window.h"' "kiln/app <-> kiln/system <-> kiln/utils"
expect fail platform/kiln/Signal.h '"kiln/utils/Preloader.h"' "kiln/. <-> kiln/system <-> kiln/utils"
expect fail platform/lumo/display/Stage.h '"lumo/display/text/Glyphs.h"' "lumo/display/. <-> lumo/display/text"
expect fail game/ui/Button.h '"game/Main.h"' "game/. <-> game/ui"
expect pass corvexa/group/CvxGroup.h '"corvexa/system/CvxG.h"' "accepted: engine sub-packages"
expect pass corvexa/group/CvxGroup.h '"corvexa/system/CvxG.h"' "corvexa/group <-> corvexa/system"
exit $((failures > 0))
