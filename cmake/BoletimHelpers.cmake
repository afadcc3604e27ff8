set(BOLETIM_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/BoletimTestSuites.cmake)
# The schema and demo images the tests copy (testing/TestDatabase.h).
set(BOLETIM_TEST_IMAGE_DIR ${CMAKE_BINARY_DIR}/test-images)
# The suites allocate with mimalloc, preloaded: glibc's malloc and free were
# about a seventh of a run's instructions (statements prepared, windows made
# and painted), and no suite tests the allocator. The programs the suites
# start (the host, the tool) inherit it; the product itself keeps the
# system's. A sanitized build keeps the sanitizer's, which must come first in
# a process. Without the library the suites run on glibc's, only slower.
set(BOLETIM_TEST_PRELOAD "")
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  find_library(BOLETIM_TEST_MALLOC NAMES libmimalloc.so.2 mimalloc)
  if(BOLETIM_TEST_MALLOC)
    set(BOLETIM_TEST_PRELOAD "LD_PRELOAD=${BOLETIM_TEST_MALLOC}")
  else()
    message(STATUS "mimalloc not found (scripts/install-deps.sh): the tests run on glibc's allocator")
  endif()
endif()
# Whole suites run together in one process up to this many cases, or up to
# CASES_PER_PROCESS when an executable sets fewer.
set(BOLETIM_CASES_PER_GROUP 20)

# boletim_add_tests(<name> SOURCES <files...> LIBS <targets...> [COST <n>]
#                   [CASES_PER_PROCESS <n>] [SUITE_PARTS <suite> <n> ...])
# One test executable per folder, linked with the shared test main (which
# starts a Qt application on the offscreen platform). GoogleTest suites that
# follow one another become one ctest test "A+B+C" that runs their cases in
# one process, up to BOLETIM_CASES_PER_GROUP cases: ctest still runs the
# groups in parallel, `ctest -R` still matches a suite's name, a failure
# still names its case, and the start-up of a process, of Qt and of the test
# images is paid once per group instead of per suite or per case.
# COST (ctest's property) starts the suites of slow executables first, so
# that they do not run alone at the end of a clean run. Each suite carries
# its folder as a label ("orders", "platform/dbui"), so `ctest -L` selects
# a folder's suites. CASES_PER_PROCESS splits a suite of more cases into
# parts ("Suite/part1of3", GoogleTest's shards) that ctest runs side by
# side, for executables whose cases are slow (each runs programs);
# SUITE_PARTS splits a named suite into n parts whatever its size, for a few
# slow cases (fault walks) among many quick ones. Every suite requires the fixture that makes the test images
# (testing/CMakeLists.txt), so a demo database is a copy, never made again
# by the test.
function(boletim_add_tests name)
  cmake_parse_arguments(ARG "" "COST;CASES_PER_PROCESS" "SOURCES;LIBS;SUITE_PARTS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(cases_per_group ${BOLETIM_CASES_PER_GROUP})
  if(NOT ARG_CASES_PER_PROCESS)
    set(ARG_CASES_PER_PROCESS 0)
  elseif(ARG_CASES_PER_PROCESS LESS cases_per_group)
    set(cases_per_group ${ARG_CASES_PER_PROCESS})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${BOLETIM_TEST_BATCH_SIZE})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} boletim_testing_main GTest::gtest GTest::gmock)
  add_dependencies(${name} boletim_test_images)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(TEST_TARGET ${name})
set(TEST_EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
set(TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TEST_COST ${ARG_COST})
set(TEST_CASES_PER_PROCESS ${ARG_CASES_PER_PROCESS})
set(TEST_CASES_PER_GROUP ${cases_per_group})
set(TEST_SUITE_PARTS [==[${ARG_SUITE_PARTS}]==])
set(TEST_LABEL [==[${folder}]==])
set(TEST_IMAGE_DIR [==[${BOLETIM_TEST_IMAGE_DIR}]==])
set(TEST_PRELOAD [==[${BOLETIM_TEST_PRELOAD}]==])
set(SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(TEST_INCLUDE_FILE [==[${include_file}]==])
include([==[${BOLETIM_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# boletim_add_bench(<name> SOURCES <files...> [ONE_UNIT <files...>] LIBS <targets...>)
# A Google Benchmark executable of a folder's benches, each a part with its
# own main (bench/BenchParte.h); built with the tree, run by `make bench`.
# The ONE_UNIT files, which share one main, compile as one unit; every other
# file compiles alone, since each bench names its helpers freely.
function(boletim_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;ONE_UNIT;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} boletim_bench_main)
  set_target_properties(${name} PROPERTIES UNITY_BUILD_MODE GROUP)
  if(ARG_ONE_UNIT)
    set_source_files_properties(${ARG_ONE_UNIT} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY BOLETIM_BENCHES ${name})
endfunction()
