# Shared build rules: one library target per folder, one executable per program,
# unit tests through GoogleTest/CTest, fuzz targets and benchmarks.

set(CASINO_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
include(${CMAKE_CURRENT_LIST_DIR}/headless.cmake)

if(CASINO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(casino_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order, so a new
# folder joins the build without touching its parent.
function(casino_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# casino_add_library(name SOURCES ... [LINK ...] [PUBLIC_LINK ...])
function(casino_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK;PUBLIC_LINK" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CASINO_ROOT})
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LINK} PRIVATE ${A_LINK})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  casino_warnings(${name})
  # The fuzz build gives every library coverage counters, so the fuzzers see the
  # code they reach; only the fuzz target itself links libFuzzer's main.
  if(CASINO_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# casino_add_program(name DEST <folder under dist> [OUTPUT_NAME n] SOURCES ... LINK ...)
# A program's executable lands in its folder of the run-time tree.
function(casino_add_program name)
  cmake_parse_arguments(A "" "DEST;OUTPUT_NAME" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CASINO_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CASINO_DIST}/${A_DEST})
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  casino_warnings(${name})
endfunction()

# casino_add_tool(name SOURCES ... LINK ...): a command-line tool in build/bin.
function(casino_add_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CASINO_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  casino_warnings(${name})
endfunction()

# The environment every test runs in: no display, a private desktop and Windows folder.
# WIN_DESKTOP=none: a unit test keeps its windows to itself; tests of several
# processes make a private desktop of their own.
set(CASINO_TEST_ENV "WIN_BACKEND=headless;SDL_AUDIODRIVER=dummy;WIN_DESKTOP=none")

# casino_add_gtest(name SOURCES ... LINK ... [ENV ...])
function(casino_add_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CASINO_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  casino_warnings(${name})
  # The test environment goes through `env` as the test's launcher: a list in the
  # ENVIRONMENT property of discovered tests loses every entry but the first.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${CASINO_TEST_ENV};${A_ENV}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS unit)
endfunction()

# casino_add_fuzz(name SOURCES ... LINK ... [CORPUS dir])
# The sources define LLVMFuzzerTestOneInput. With CASINO_FUZZ (clang) the target is a
# libFuzzer binary; otherwise it links a small driver that replays the corpus and
# feeds it seeded mutations. Either way CTest runs it briefly under the label "fuzz".
function(casino_add_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CASINO_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  casino_warnings(${name})
  set(corpus "")
  if(A_CORPUS)
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/${A_CORPUS})
  endif()
  if(CASINO_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # New inputs go to a folder of the build, never into the seeds; a crash, leak or
    # slow input is written beside it and fails the test.
    set(found ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${found} ${CMAKE_BINARY_DIR}/fuzz-artifacts)
    add_test(NAME fuzz.${name}
             COMMAND ${name} -max_total_time=${CASINO_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=25
                     -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${name}-
                     ${found} ${corpus})
    math(EXPR limit "${CASINO_FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT ${limit})
  else()
    target_link_libraries(${name} PRIVATE casino_fuzz_driver)
    add_test(NAME fuzz.${name} COMMAND ${name} --runs=20000 --seconds=5 ${corpus})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "${CASINO_TEST_ENV}")
endfunction()

# casino_add_bench(name SOURCES ... LINK ...): Google Benchmark programs in build/bench,
# run by `make bench`, never by the tests.
function(casino_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CASINO_ROOT})
  target_link_libraries(${name} PRIVATE ${A_LINK} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  casino_warnings(${name})
endfunction()

# casino_add_asset_recipe(name SOURCES ... [INPUTS ...]): a program's asset recipe (a
# CASINO_ASSET_RECIPE function that includes the program's layout header). It is compiled
# into mkassets and run into the run-time tree when its sources or inputs change.
function(casino_add_asset_recipe name)
  cmake_parse_arguments(A "" "" "SOURCES;INPUTS" ${ARGN})
  set(sources "")
  foreach(s ${A_SOURCES})
    get_filename_component(p ${s} ABSOLUTE)
    list(APPEND sources ${p})
  endforeach()
  set(inputs "")
  foreach(s ${A_INPUTS})
    get_filename_component(p ${s} ABSOLUTE)
    list(APPEND inputs ${p})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CASINO_ASSET_RECIPES ${name})
  set_property(GLOBAL PROPERTY CASINO_ASSET_RECIPE_${name}_SOURCES ${sources})
  set_property(GLOBAL PROPERTY CASINO_ASSET_RECIPE_${name}_INPUTS ${inputs})
endfunction()
