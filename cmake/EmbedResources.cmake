# Compiles named files into a C++ source as the program's resource table.
#
#   ozmira_embed_resources(<output.cpp> <name> <file> [<name> <file> ...])
#
# writes, at build time, <output.cpp> defining resources::embeddedTable():
# one runtime::Resource::Entry per pair, in the order given. The bytes are
# string literals of hex escapes in lines of 64 bytes, which compile quickly
# even for whole fonts. Run with -P, this file is the generator itself.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(OZMIRA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  function(ozmira_embed_resources output)
    set(pairs ${ARGN})
    list(LENGTH pairs count)
    math(EXPR odd "${count} % 2")
    if(count EQUAL 0 OR odd)
      message(FATAL_ERROR "ozmira_embed_resources: expected name and file pairs")
    endif()
    set(listing "")
    set(files "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET pairs ${i} name)
      list(GET pairs ${j} file)
      if(name MATCHES "[\"\\\\\t\n]")
        message(FATAL_ERROR "ozmira_embed_resources: resource name ${name} holds a quote, backslash, tab or line break")
      endif()
      if(NOT EXISTS "${file}")
        # Not fatal here, so that tools/make-resources.sh can still configure and make it.
        message(WARNING "ozmira_embed_resources: ${file} (resource ${name}) does not exist")
      endif()
      string(APPEND listing "${name}\t${file}\n")
      list(APPEND files "${file}")
    endforeach()
    set(listing_file "${output}.list")
    file(CONFIGURE OUTPUT "${listing_file}" CONTENT "${listing}" @ONLY)
    add_custom_command(OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DLISTING=${listing_file} -DOUTPUT=${output} -P ${OZMIRA_EMBED_SCRIPT}
      DEPENDS ${files} "${listing_file}" ${OZMIRA_EMBED_SCRIPT}
      COMMENT "Embedding ${count} resource files"
      VERBATIM)
  endfunction()
  return()
endif()

# Script mode: LISTING holds "name<TAB>file" lines; OUTPUT is the source to write.
file(STRINGS "${LISTING}" lines)
set(data "")
set(table "")
set(index 0)
foreach(line IN LISTS lines)
  string(FIND "${line}" "\t" tab)
  string(SUBSTRING "${line}" 0 ${tab} name)
  math(EXPR start "${tab} + 1")
  string(SUBSTRING "${line}" ${start} -1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 128 hex digits = one line of 64 bytes.
  string(REGEX REPLACE "(................................................................................................................................)" "\\1\"\n    \"" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
  string(APPEND data "// ${file}\nconst unsigned char data${index}[] =\n    \"${hex}\";\n\n")
  string(APPEND table "    {\"${name}\", data${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Written by cmake/EmbedResources.cmake at build time: do not edit.
#include \"resources/EmbeddedResources.h\"

namespace resources {

namespace {

${data}const runtime::Resource::Entry kTable[] = {
${table}};

} // namespace

std::span<const runtime::Resource::Entry> embeddedTable() { return kTable; }

} // namespace resources
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
