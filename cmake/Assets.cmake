# The game's files beside an executable, where its asset root "./" looks for them: the committed
# pictures and music under assets/, the game's font and the fonts' licences taken from installed
# Debian packages (never committed) and the manifest manifest/default.json written here from the
# list below. Copied on every build of the target, so an edited picture arrives without relinking.

# "CheckboxFLF" is IBM 3270 (package fonts-3270), a terminal face that suits the ticker's lines.
find_file(OZMIRA_GAME_FONT 3270-Regular.ttf PATHS /usr/share/fonts/truetype NO_DEFAULT_PATH PATH_SUFFIXES 3270)
if(NOT OZMIRA_GAME_FONT)
  message(FATAL_ERROR "Font 3270-Regular.ttf not found: install the Debian package fonts-3270 (scripts/install-deps.sh)")
endif()

# Every font of the game and of the engine ships with its licence: its Debian package's copyright
# file, copied beside the fonts (the game's file, the engine's two are built into the executable).
# Package, name of the copy.
set(OZMIRA_FONT_LICENCES
  fonts-3270 IBM-3270-copyright.txt
  fonts-atarismall Atari-Small-copyright.txt
  fonts-quicksand Quicksand-copyright.txt)
set(OZMIRA_FONT_LICENCE_COPIES)
set(list ${OZMIRA_FONT_LICENCES})
while(list)
  list(POP_FRONT list package name)
  set(file /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} not found: install the Debian package ${package} with its documentation "
                        "(scripts/install-deps.sh); its licence ships with the font")
  endif()
  list(APPEND OZMIRA_FONT_LICENCE_COPIES COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} <dir>/assets/fonts/${name})
endwhile()

# id, type; every asset is preloaded.
set(OZMIRA_GAME_ASSETS
  assets/images/ozmi.png IMAGE
  assets/images/block.png IMAGE
  assets/images/bar_back.png IMAGE
  assets/images/volume.png IMAGE
  assets/images/web_icon.png IMAGE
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
  string(REPLACE "<dir>" "${dir}" licences "${OZMIRA_FONT_LICENCE_COPIES}")
  add_custom_target(${target}_assets ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/assets/fonts ${dir}/manifest
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${dir}/assets
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OZMIRA_GAME_FONT} ${dir}/assets/fonts/CheckboxFLF.ttf
    ${licences}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/manifest/default.json ${dir}/manifest/default.json
    VERBATIM COMMENT "Copying the game's assets and manifest beside ${target}")
  add_dependencies(${target} ${target}_assets)
endfunction()
