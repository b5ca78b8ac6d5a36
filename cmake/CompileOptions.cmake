# Shared compile settings: every layer builds with the same warnings and the
# same floating-point rules, so the arithmetic matches across targets.
add_library(ozmira_options INTERFACE)
target_compile_options(ozmira_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-unused-parameter
  # One IEEE operation per step: fused multiply-adds would change the results.
  -ffp-contract=off -fno-fast-math)

if(OZMIRA_SANITIZE)
  target_compile_options(ozmira_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    # Line tables for the reports, little optimisation: the build stays quick.
    -O1 -g1 -UNDEBUG)
  target_link_options(ozmira_options INTERFACE -fsanitize=address,undefined)
endif()

if(OZMIRA_FUZZ)
  if(NOT OZMIRA_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "OZMIRA_FUZZ needs Clang (CXX=clang++) and OZMIRA_SANITIZE=ON")
  endif()
  # Coverage for libFuzzer in every library; only the fuzz targets link its main.
  target_compile_options(ozmira_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(ozmira_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# What every test process runs with, set on the tests themselves so that plain
# ctest, test.sh and an IDE all give the same answer.
# No session bus, as the game's start says where none is known: SDL's video start would have
# libdbus start one, which outlives the tests, and the leak check sees what libdbus keeps of it.
# The "C" locale's language whatever the developer's: the game takes the player's locale, and the
# reasons the system gives in its lines would come in the developer's language.
set(OZMIRA_TEST_ENVIRONMENT
  "OZMIRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "OZMIRA_BINARY_DIR=${PROJECT_BINARY_DIR}" "SDL_AUDIODRIVER=dummy"
  "DBUS_SESSION_BUS_ADDRESS=disabled:" "LC_ALL=C.UTF-8")
if(OZMIRA_SANITIZE)
  # intercept_tls_get_addr=0: this compiler-rt guesses where a library's thread-local block
  # starts from the 16 bytes before it, which under ASan's malloc are a chunk header; now and then
  # the guess is a small number and the leak check at exit crashes scanning from it. The blocks
  # are still found as heap memory the thread's descriptor reaches.
  list(APPEND OZMIRA_TEST_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

# Gives a layer's target an include root of its own in the build tree, holding only a link to
# the layer's folder under the path its includes are written from ("lumo", "backend/gl"). The root
# is public, so a target finds the headers of the layers it links and of no other: an include of
# a layer it may not use fails to compile.
function(ozmira_include_root target dir include)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  cmake_path(GET include PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${dir} ${root}/${include} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Adds the library of one layer or platform part from every .cpp below its folder:
#   ozmira_layer(<target> <folder> <include path> [PUBLIC <what its headers use>...]
#                [PRIVATE <what only its sources use>...])
# A folder of headers alone gives an interface library, whose links are all public.
function(ozmira_layer name dir include)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ozmira_options ${ARGN})
  else()
    if("PRIVATE" IN_LIST ARGN)
      message(FATAL_ERROR "ozmira_layer: ${name} has no sources, so nothing of it is private")
    endif()
    list(TRANSFORM ARGN REPLACE "^PUBLIC$" "INTERFACE")
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ozmira_options ${ARGN})
  endif()
  ozmira_include_root(${name} ${dir} ${include})
endfunction()

# Adds one GoogleTest executable from every .cpp below a tests folder.
function(ozmira_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${OZMIRA_TEST_ENVIRONMENT}")
endfunction()
