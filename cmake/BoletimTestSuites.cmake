# Run by ctest before the tests (see boletim_add_tests): lists the suites of
# one test executable and adds one ctest test per suite, running only that
# suite's cases in one process. The list is made again only when the
# executable, its settings or this script are newer than it.
#
# Inputs: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_COST,
# TEST_LABEL (the folder), SUITES_FILE and TEST_INCLUDE_FILE (the file that sets them).
if(NOT EXISTS "${TEST_EXECUTABLE}")
  # A test that fails and says why, as gtest_discover_tests does.
  add_test([==[${TEST_TARGET}_NOT_BUILT]==] [==[${TEST_TARGET}_NOT_BUILT]==])
  set_tests_properties([==[${TEST_TARGET}_NOT_BUILT]==] PROPERTIES LABELS [==[${TEST_LABEL}]==])
  return()
endif()
if(NOT EXISTS "${SUITES_FILE}" OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${TEST_EXECUTABLE}"
   OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${TEST_INCLUDE_FILE}"
   OR NOT "${SUITES_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
  endif()
  # A suite line starts in the first column ("Suite." or "Prefix/Suite/0."),
  # its cases are indented; parameter comments ("  # GetParam() = ...") go.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX REPLACE "[][;]" "" listing "${listing}")
  string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*\\." suites "${listing}")
  set(content "")
  foreach(suite IN LISTS suites)
    string(STRIP "${suite}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND content
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES\n"
      "  WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
      "  COST ${TEST_COST}\n"
      "  LABELS [==[${TEST_LABEL}]==]\n"
      "  FIXTURES_REQUIRED BoletimTestImages\n"
      "  ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;BOLETIM_TEST_IMAGE_DIR=${TEST_IMAGE_DIR}]==])\n")
  endforeach()
  file(WRITE "${SUITES_FILE}" "${content}")
endif()
include("${SUITES_FILE}")
