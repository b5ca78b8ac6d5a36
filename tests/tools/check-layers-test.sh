#!/usr/bin/env bash
# Feeds the layering check small source trees: a clean one passes, each wrong include fails and
# is named in the report.
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

tree() {  # a fresh tree with one file per platform part, each including only what it may
  rm -rf "$work/src"
  mkdir -p "$work/src"/{runtime,corvexa,game,platform/{lumo/display,kiln/app,render,input,backend/gl,backend/sdl}}
  echo '#include <cstdint>' >"$work/src/runtime/Number.h"
  echo '#include "runtime/Number.h"' >"$work/src/platform/render/Renderer.h"
  echo '#include "render/Renderer.h"' >"$work/src/platform/input/InputEvent.h"
  printf '#include "render/Renderer.h"\n#include <GL/gl.h>\n' >"$work/src/platform/backend/gl/GlRenderer.h"
  printf '#include "input/InputEvent.h"\n#include <SDL.h>\n' >"$work/src/platform/backend/sdl/SdlEvents.h"
  printf '#include "backend/sdl/SdlEvents.h"\n#include "input/InputEvent.h"\n' >"$work/src/platform/kiln/app/Window.h"
  printf '#include "kiln/app/Window.h"\n#include "backend/gl/GlRenderer.h"\n' >"$work/src/platform/lumo/display/Stage.h"
  echo '#include "lumo/display/Stage.h"' >"$work/src/corvexa/CvxGame.h"
  echo '#include "corvexa/CvxGame.h"' >"$work/src/game/Main.cpp"
}

expect() {  # pass|fail, file to add the include to (or -), include, text the report must name
  local want=$1 file=$2 include=$3 named=$4 out rc
  tree
  [ "$file" != - ] && echo "#include $include" >>"$work/src/$file"
  out=$("$checker" "$work" 2>&1)
  rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: a clean tree was rejected:"; echo "$out"; failures=$((failures + 1))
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
expect fail platform/render/Renderer.h '"input/InputEvent.h"' "input <-> render"
exit $((failures > 0))
