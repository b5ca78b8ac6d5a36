# Compiles one-line sources with the real compile command of a file of each layer, taken from the
# build's compile_commands.json: an include the layer may use compiles, one it may not fails
# because the header is not found. Run as
#   cmake -DCOMMANDS=<build>/compile_commands.json -DWORK=<scratch folder> -P layer-includes-test.cmake
cmake_minimum_required(VERSION 3.25)

# target, include, "compiles" or "fails"
set(cases
  ozmira_runtime "runtime/Dyn.h" compiles
  ozmira_runtime "render/Renderer.h" fails
  ozmira_runtime "lumo/display/Sprite.h" fails
  ozmira_resources "runtime/Resource.h" compiles
  ozmira_resources "kiln/Clock.h" fails
  ozmira_render "runtime/Dyn.h" compiles
  ozmira_render "input/InputEvent.h" fails
  ozmira_render "kiln/Clock.h" fails
  ozmira_backend_gl "render/Renderer.h" compiles
  ozmira_backend_gl "lumo/display/Sprite.h" fails
  ozmira_backend_gl "kiln/app/Window.h" fails
  ozmira_backend_gl "backend/sdl/SdlWindow.h" fails
  ozmira_backend_software "backend/gl/GlRenderer.h" fails
  ozmira_backend_sdl "input/InputEvent.h" compiles
  ozmira_backend_sdl "<SDL.h>" compiles
  ozmira_backend_sdl "kiln/Clock.h" fails
  ozmira_backend_sdl "backend/software/SoftwareRenderer.h" fails
  ozmira_backend_sdl "backend/wayland/WaylandPresent.h" fails
  ozmira_backend_wayland "render/SurfacePresenter.h" compiles
  ozmira_backend_wayland "backend/sdl/SdlWindow.h" fails
  ozmira_backend_wayland "<SDL.h>" fails
  ozmira_backend_pango "render/FrameRows.h" compiles
  ozmira_backend_pango "<pango/pangocairo.h>" compiles
  ozmira_backend_pango "backend/freetype/FontFace.h" fails
  ozmira_backend_x11 "<X11/Xlib.h>" compiles
  ozmira_backend_x11 "backend/sdl/VideoStart.h" fails
  ozmira_backend_sdl "backend/x11/WindowManager.h" fails
  ozmira_kiln "backend/x11/WindowManager.h" compiles
  ozmira_kiln "backend/sdl/SdlWindow.h" compiles
  ozmira_kiln "backend/pango/TextLayout.h" fails
  ozmira_kiln "render/BoxText.h" compiles
  ozmira_kiln "<pango/pangocairo.h>" fails
  ozmira_kiln "backend/wayland/WaylandPresent.h" compiles
  ozmira_kiln "lumo/display/Sprite.h" fails
  ozmira_kiln "<SDL.h>" fails
  ozmira_lumo "backend/gl/GlRenderer.h" compiles
  ozmira_lumo "kiln/app/Window.h" compiles
  ozmira_lumo "corvexa/CvxGame.h" fails
  ozmira_lumo "<SDL.h>" fails
  ozmira_lumo "<ft2build.h>" fails
  ozmira_engine "lumo/display/Sprite.h" compiles
  ozmira_engine "kiln/app/Window.h" compiles
  ozmira_engine "<SDL.h>" fails
  ozmira_engine "backend/sdl/SdlWindow.h" fails
  ozmira_engine "backend/software/SoftwareRenderer.h" fails
  ozmira_engine "game/PlayState.h" fails
  ozmira_game "corvexa/CvxGame.h" compiles
  ozmira_game "backend/gl/GlRenderer.h" fails
  ozmira_game "<SDL.h>" fails)

# The first compile command of every target, found by its object folder. CMake writes each field
# of an entry on a line of its own, the directory before the command.
file(STRINGS "${COMMANDS}" fields REGEX "^  \"(directory|command)\": \"")
foreach(field IN LISTS fields)
  string(REGEX REPLACE "^  \"([a-z]+)\": .*" "\\1" key "${field}")
  string(REGEX REPLACE "^  \"[a-z]+\": \"(.*)\",?$" "\\1" value "${field}")
  string(REPLACE "\\\"" "\"" value "${value}")
  string(REPLACE "\\\\" "\\" value "${value}")
  if(key STREQUAL "directory")
    set(directory "${value}")
  elseif(value MATCHES "CMakeFiles/([A-Za-z0-9_]+)\\.dir/")
    set(target ${CMAKE_MATCH_1})
    if(NOT DEFINED command_${target})
      set(command_${target} "${value}")
      set(directory_${target} "${directory}")
    endif()
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}")
set(failures 0)
set(index 0)
while(cases)
  list(POP_FRONT cases target include want)
  if(NOT DEFINED command_${target})
    message(SEND_ERROR "no compile command of ${target} in ${COMMANDS}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  if(NOT include MATCHES "^<")
    set(include "\"${include}\"")
  endif()
  math(EXPR index "${index} + 1")
  set(probe "${WORK}/probe${index}.cpp")
  file(WRITE "${probe}" "#include ${include}\n")

  # The file's own command with its source, object and dependency file taken out.
  separate_arguments(arguments UNIX_COMMAND "${command_${target}}")
  set(compile)
  set(skip OFF)
  foreach(argument IN LISTS arguments)
    if(skip)
      set(skip OFF)
    elseif(argument MATCHES "^-(o|c|MT|MF|MQ)$")
      set(skip ON)
    elseif(NOT argument STREQUAL "-MD")
      list(APPEND compile "${argument}")
    endif()
  endforeach()
  execute_process(COMMAND ${compile} -fsyntax-only "${probe}"
    WORKING_DIRECTORY "${directory_${target}}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

  string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" header "${include}")
  string(FIND "${output}" "${header}" named)
  if(want STREQUAL "compiles" AND NOT result EQUAL 0)
    message(SEND_ERROR "${target} cannot include ${include}:\n${output}")
    math(EXPR failures "${failures} + 1")
  elseif(want STREQUAL "fails" AND (result EQUAL 0 OR named EQUAL -1 OR NOT output MATCHES "No such file|not found"))
    message(SEND_ERROR "${target} including ${include} did not fail for want of the header (exit ${result}):\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endwhile()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include checks failed")
endif()
