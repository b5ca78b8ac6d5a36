# The error box's text module and the program that loads it carry one stamp, made from what the
# module is built of: the seam's headers, the module's sources, the runtime it carries, the
# compile options, the compiler. The program refuses a module whose stamp is not its own, so a
# module from another tree (one whose seam has a function more) is never called into.
#
#   ozmira_box_text_build(<folder> <file>...)
#
# writes, at build time, <folder>/boxtext/BoxTextBuild.h defining OZMIRA_BOX_TEXT_BUILD, rewritten
# only when the stamp changes. Files are named relative to the source tree, so a clone elsewhere
# makes the same stamp. Run with -P, this file is the generator itself.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(OZMIRA_BOX_TEXT_BUILD_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  function(ozmira_box_text_build folder)
    set(output ${folder}/boxtext/BoxTextBuild.h)
    set(listing ${folder}/boxtext/inputs.txt)
    set(compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_BUILD_TYPE} ${CMAKE_CXX_FLAGS}")
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    string(APPEND compiler " ${CMAKE_CXX_FLAGS_${type}} sanitize=${OZMIRA_SANITIZE} fuzz=${OZMIRA_FUZZ}")
    set(content "${compiler}\n")
    foreach(file IN LISTS ARGN)
      string(APPEND content "${file}\n")
    endforeach()
    file(CONFIGURE OUTPUT "${listing}" CONTENT "${content}" @ONLY)
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DLISTING=${listing} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${output}
        -P ${OZMIRA_BOX_TEXT_BUILD_SCRIPT}
      DEPENDS ${ARGN} "${listing}" ${OZMIRA_BOX_TEXT_BUILD_SCRIPT}
      COMMENT "Stamping the error box's text module"
      VERBATIM)
    add_custom_target(ozmira_box_text_build DEPENDS "${output}")
  endfunction()
  return()
endif()

# Script mode: LISTING's first line names the compiler and its options, each other line a file.
file(STRINGS "${LISTING}" lines)
list(POP_FRONT lines compiler)
set(hashed "${compiler}\n")
foreach(file IN LISTS lines)
  file(SHA256 "${file}" hash)
  file(RELATIVE_PATH name "${SOURCE}" "${file}")
  string(APPEND hashed "${name} ${hash}\n")
endforeach()
string(SHA256 stamp "${hashed}")
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "// Written by cmake/BoxTextBuild.cmake at build time: do not edit.
#pragma once

// The stamp of this build's error box text module, in the program and in the module alike: a
// literal, which the module exports as an array of its own.
#define OZMIRA_BOX_TEXT_BUILD \"${stamp}\"
" @ONLY)
