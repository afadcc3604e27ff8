# boletim_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per folder, linked with the shared test main (which
# starts a Qt application on the offscreen platform); each GoogleTest case
# becomes one ctest test so that ctest can run them in parallel.
function(boletim_add_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} boletim_testing_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# boletim_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark executable; built with the tree, run by `make bench`.
function(boletim_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY BOLETIM_BENCHES ${name})
endfunction()
