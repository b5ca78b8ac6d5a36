# Puts the project's assets/ and manifest/ folders beside an executable, where
# its asset root "./" looks for them. Copied on every build of the target, so
# an edited picture or manifest arrives without relinking.
function(ozmira_copy_assets target)
  set(commands)
  foreach(folder IN ITEMS assets manifest)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_directory
           ${PROJECT_SOURCE_DIR}/${folder} $<TARGET_FILE_DIR:${target}>/${folder})
    endif()
  endforeach()
  if(commands)
    add_custom_target(${target}_assets ALL ${commands} VERBATIM
      COMMENT "Copying assets/ and manifest/ beside ${target}")
    add_dependencies(${target} ${target}_assets)
  endif()
endfunction()
