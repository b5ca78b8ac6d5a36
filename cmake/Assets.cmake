# The game's files beside an executable, where its asset root "./" looks for them: the committed
# pictures and music under assets/, the game's font taken from an installed Debian package (never
# committed) and the manifest manifest/default.json written here from the list below. Copied on
# every build of the target, so an edited picture arrives without relinking.

# "CheckboxFLF" is IBM 3270 (package fonts-3270), a terminal face that suits the ticker's lines.
find_file(OZMIRA_GAME_FONT 3270-Regular.ttf PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH PATH_SUFFIXES 3270)
if(NOT OZMIRA_GAME_FONT)
  message(FATAL_ERROR "Font 3270-Regular.ttf not found: install the Debian package fonts-3270 (scripts/install-deps.sh)")
endif()

# id, type; every asset is preloaded.
set(OZMIRA_GAME_ASSETS
  assets/images/ozmi.png IMAGE
  assets/images/block.png IMAGE
  assets/images/bar_back.png IMAGE
  assets/images/volume.png IMAGE
  assets/images/yt_icon.png IMAGE
  assets/images/tw_icon.png IMAGE
  assets/music/bgm.ogg MUSIC
  assets/fonts/CheckboxFLF.ttf FONT)

function(ozmira_write_manifest file)
  set(entries)
  set(list ${OZMIRA_GAME_ASSETS})
  while(list)
    list(POP_FRONT list id type)
    if(type STREQUAL "FONT")
      # Built by its class, which reads the file and names the font "CheckboxFLF".
      set(entry "    {\"id\": \"${id}\", \"className\": \"__ASSET__LUMO__assets_fonts_checkboxflf_ttf\"")
    else()
      set(entry "    {\"id\": \"${id}\", \"path\": \"${id}\"")
    endif()
    string(APPEND entry ", \"type\": \"${type}\", \"preload\": true")
    list(APPEND entries "${entry}}")
  endwhile()
  list(JOIN entries ",\n" body)
  file(CONFIGURE OUTPUT ${file} CONTENT "{\n  \"name\": \"default\",\n  \"assets\": [\n${body}\n  ]\n}\n" @ONLY)
endfunction()
ozmira_write_manifest(${PROJECT_BINARY_DIR}/manifest/default.json)

function(ozmira_copy_assets target)
  set(dir $<TARGET_FILE_DIR:${target}>)
  add_custom_target(${target}_assets ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/assets/fonts ${dir}/manifest
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${dir}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OZMIRA_GAME_FONT} ${dir}/assets/fonts/CheckboxFLF.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/manifest/default.json ${dir}/manifest/default.json
    VERBATIM COMMENT "Copying the game's assets and manifest beside ${target}")
  add_dependencies(${target} ${target}_assets)
endfunction()
