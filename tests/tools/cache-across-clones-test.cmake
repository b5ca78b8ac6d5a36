# Fails where a clone of the tree in another folder would compile nothing from ccache's cache:
# ccache rewrites a path below its base folder into one relative to the build, so the base must be
# the tree, the build folder must not be hashed, and no compile command may hold the tree's or the
# build's folder anywhere but in such a path (a definition naming a built file, say). Run as
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCE=<tree> -DBINARY=<build>
#         -DLAUNCHER=<the compilers' launcher> -P cache-across-clones-test.cmake
cmake_minimum_required(VERSION 3.25)

if(LAUNCHER STREQUAL "")
  message(STATUS "no compiler launcher: nothing is cached to miss")
  return()
endif()
foreach(setting "CCACHE_BASEDIR=${SOURCE}" "CCACHE_NOHASHDIR=true")
  if(NOT LAUNCHER MATCHES "(^|;)${setting}(;|$)")
    message(FATAL_ERROR "the launcher (${LAUNCHER}) does not set ${setting}")
  endif()
endforeach()

file(STRINGS "${COMMANDS}" commands REGEX "^  \"command\": \"")
set(failures 0)
foreach(line IN LISTS commands)
  string(REGEX REPLACE "^  \"command\": \"(.*)\",?$" "\\1" command "${line}")
  # JSON's escapes, the backslash's last so that an escaped one before a quote stays.
  string(REPLACE "\\\\" "@backslash@" command "${command}")
  string(REPLACE "\\\"" "\"" command "${command}")
  string(REPLACE "@backslash@" "\\" command "${command}")
  separate_arguments(arguments UNIX_COMMAND "${command}")
  foreach(argument IN LISTS arguments)
    # -I, -isystem's folder and the like may be joined to their option; ccache rewrites those too.
    string(REGEX REPLACE "^-(I|iquote|isystem|idirafter|MF|MT|o)" "" path "${argument}")
    string(FIND "${argument}" "${SOURCE}/" inTree)
    string(FIND "${argument}" "${BINARY}/" inBuild)
    if((inTree GREATER -1 OR inBuild GREATER -1) AND NOT path MATCHES "^${SOURCE}/")
      math(EXPR failures "${failures} + 1")
      if(failures LESS 5)
        message(SEND_ERROR "a folder of this clone's in a compile argument ccache does not rewrite: ${argument}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} compile arguments name this clone's folders")
endif()
