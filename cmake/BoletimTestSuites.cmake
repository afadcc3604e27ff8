# Run by ctest before the tests (see boletim_add_tests): lists the suites of
# one test executable and adds ctest tests that run them. Suites that follow
# one another run together in one process, one test "A+B+C" with the filter
# "A.*:B.*:C.*", until it holds TEST_CASES_PER_GROUP cases: a process's
# start-up, its Qt application, its copy of the test images and its
# statements' translations are paid once per group rather than once per
# suite. A suite split into parts runs alone. The list is made again only
# when the executable, its settings or this script are newer than it.
#
# Inputs: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, TEST_COST,
# TEST_LABEL (the folder), TEST_CASES_PER_PROCESS (0 for no limit),
# TEST_SUITE_PARTS (pairs of a suite and its number of parts),
# TEST_CASES_PER_GROUP, TEST_PRELOAD (the test allocator's LD_PRELOAD, or
# empty), SUITES_FILE and TEST_INCLUDE_FILE (the file that sets them).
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
  # The suites in order, with the number of cases of each.
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ].*\\.$")
      string(REGEX REPLACE "\\.$" "" suite "${line}")
      list(APPEND suites "${suite}")
      set("cases_${suite}" 0)
    elseif(line MATCHES "^  [^ ]" AND suites)
      math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
    endif()
  endforeach()
  set(content "")
  # One ctest test: its name, its GoogleTest filter and the shard settings
  # of a part.
  set(preload "")
  if(TEST_PRELOAD)
    set(preload ";${TEST_PRELOAD}")
  endif()
  macro(add_entry name filter shard)
    string(APPEND content
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES\n"
      "  WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
      "  COST ${TEST_COST}\n"
      "  LABELS [==[${TEST_LABEL}]==]\n"
      "  FIXTURES_REQUIRED BoletimTestImages\n"
      "  ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;BOLETIM_TEST_IMAGE_DIR=${TEST_IMAGE_DIR}${preload}${shard}]==])\n")
  endmacro()
  # The group of whole suites being gathered.
  set(group_name "")
  set(group_filter "")
  set(group_cases 0)
  macro(close_group)
    if(group_name)
      add_entry("${group_name}" "${group_filter}" "")
    endif()
    set(group_name "")
    set(group_filter "")
    set(group_cases 0)
  endmacro()
  foreach(suite IN LISTS suites)
    # A suite of more cases than TEST_CASES_PER_PROCESS runs as parts that
    # ctest runs side by side: GoogleTest's shards of the suite's cases,
    # each case in exactly one part.
    set(parts 1)
    if(TEST_CASES_PER_PROCESS GREATER 0 AND cases_${suite} GREATER TEST_CASES_PER_PROCESS)
      math(EXPR parts "(${cases_${suite}} + ${TEST_CASES_PER_PROCESS} - 1) / ${TEST_CASES_PER_PROCESS}")
    endif()
    list(FIND TEST_SUITE_PARTS "${suite}" named)
    if(named GREATER -1)
      math(EXPR named "${named} + 1")
      list(GET TEST_SUITE_PARTS ${named} parts)
      if(parts GREATER cases_${suite})
        set(parts ${cases_${suite}})
      endif()
    endif()
    if(parts EQUAL 1 AND named EQUAL -1)
      if(group_name)
        string(APPEND group_name "+")
        string(APPEND group_filter ":")
      endif()
      string(APPEND group_name "${suite}")
      string(APPEND group_filter "${suite}.*")
      math(EXPR group_cases "${group_cases} + ${cases_${suite}}")
      if(group_cases GREATER_EQUAL TEST_CASES_PER_GROUP)
        close_group()
      endif()
      continue()
    endif()
    close_group()
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
      set(name "${suite}")
      set(shard "")
      if(parts GREATER 1)
        math(EXPR number "${part} + 1")
        set(name "${suite}/part${number}of${parts}")
        set(shard ";GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${part}")
      endif()
      add_entry("${name}" "${suite}.*" "${shard}")
    endforeach()
  endforeach()
  close_group()
  file(WRITE "${SUITES_FILE}" "${content}")
endif()
include("${SUITES_FILE}")
