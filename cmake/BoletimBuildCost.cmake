# What keeps a clean build cheap: shared precompiled headers, unity builds,
# a fast linker and light debug information. docs/architecture.md ("Build
# and test") says why each is there.

# Unity builds: each target compiles its sources in batches, so the headers
# are parsed once per batch instead of once per file. A file's helpers in an
# anonymous namespace then share a scope with the other files of its batch:
# their names must differ across the files of one target.
option(BOLETIM_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${BOLETIM_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
# Test executables batch twice as many files: a test unit's own code is
# small beside the precompiled headers and the project headers it loads,
# which a batch pays once (boletim_add_tests).
set(BOLETIM_TEST_BATCH_SIZE 16)
if(BOLETIM_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A source included by its batch file looks like a header to GCC, which
  # then warns about a test fixture in an anonymous namespace; each source is
  # still in one translation unit only.
  add_compile_options(-Wno-subobject-linkage)
endif()

# Debug information: line tables (-g1) are enough for backtraces and cost a
# third less to compile and link than full information; configure with
# -DBOLETIM_FULL_DEBUG_INFO=ON to step through locals.
option(BOLETIM_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT BOLETIM_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# lld links several times faster than the default linker.
find_program(BOLETIM_LLD ld.lld)
if(BOLETIM_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Headers every target of a kind parses; precompiled once per kind (in the
# target named first) and reused by the others. A unit pays for the whole
# set it uses, whether it includes those headers or not: mapping it in (the
# kernel time of a build follows the compiler's memory) and the code its
# headers oblige each unit to compile. With GCC the tests' set is the
# standard library and GoogleTest only, which every test unit parses: with
# Qt's headers and GoogleMock in it (215 instead of 100 MB) a batch of the
# widget kit's tests cost 29 instead of 23 CPU-s. Clang reads a precompiled
# set lazily (43 MB with both in it), so there the widgets' set and
# GoogleMock join it: three of the largest test batches 117 -> 106 CPU-s.
set(BOLETIM_PCH_STD
  <algorithm> <array> <cmath> <cstdint> <deque> <exception> <functional> <map> <memory> <mutex>
  <optional> <set> <stdexcept> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
set(BOLETIM_PCH_CORE ${BOLETIM_PCH_STD}
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QHash> <QObject> <QRegularExpression> <QString>
  <QStringList> <QTime> <QVariant>)
set(BOLETIM_PCH_WIDGETS ${BOLETIM_PCH_CORE}
  <QAbstractTableModel> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDateTimeEdit> <QFont>
  <QFrame> <QGroupBox> <QImage> <QKeyEvent> <QLabel> <QLayout> <QLineEdit> <QListWidget> <QPainter>
  <QPointer> <QPushButton> <QRadioButton> <QScrollArea> <QStyledItemDelegate> <QTabWidget>
  <QTableView> <QTextEdit> <QTimer> <QToolButton> <QWidget>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(BOLETIM_PCH_TESTS ${BOLETIM_PCH_WIDGETS} <gtest/gtest.h> <gmock/gmock.h>)
else()
  set(BOLETIM_PCH_TESTS ${BOLETIM_PCH_STD} <gtest/gtest.h>)
endif()

# The kind of precompiled headers `target` can use, in `out`: tests when it
# uses GoogleTest, widgets when Qt Widgets, core when Qt Core, else empty.
# Only what reaches the target's compile line counts: its own links, then
# what those pass on.
function(_boletim_pch_kind target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  set(found "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    foreach(name ${current} ${aliased})
      if(name MATCHES "^GTest::(gtest|gmock)$")
        list(APPEND found tests)
      elseif(name MATCHES "^Qt6::(Widgets)$")
        list(APPEND found widgets)
      elseif(name MATCHES "^Qt6::Core$")
        list(APPEND found core)
      endif()
    endforeach()
    get_target_property(passed ${current} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(kind "")
  if("tests" IN_LIST found AND "widgets" IN_LIST found)
    set(kind tests)
  elseif("widgets" IN_LIST found)
    set(kind widgets)
  elseif("core" IN_LIST found)
    set(kind core)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# One target per kind compiles the headers; the others reuse its result,
# which needs the same compile flags: it is compiled as the module's code is.
set(_boletim_pch_source ${CMAKE_BINARY_DIR}/boletim_pch.cpp)
file(WRITE ${_boletim_pch_source} "")
foreach(kind core widgets tests)
  add_library(boletim_pch_${kind} OBJECT ${_boletim_pch_source})
  set_target_properties(boletim_pch_${kind} PROPERTIES AUTOMOC OFF)
  string(TOUPPER ${kind} upper)
  target_precompile_headers(boletim_pch_${kind} PRIVATE ${BOLETIM_PCH_${upper}})
endforeach()
target_link_libraries(boletim_pch_core PRIVATE Qt6::Core)
target_link_libraries(boletim_pch_widgets PRIVATE Qt6::Widgets)
target_link_libraries(boletim_pch_tests PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)

# Test code is compiled without optimisation: it runs once per build, and
# optimising its assertion macros cost more than a third of the whole
# compile. Nor with debug information: line tables cost a test batch 14 %
# (three batches 103 -> 89 CPU-s), and a failing assertion names its line
# itself. The code under test keeps the build type's flags. Benchmarks are
# never of this kind.
set(BOLETIM_TEST_CODE_OPTIONS -O0 -g0)
target_compile_options(boletim_pch_tests PRIVATE ${BOLETIM_TEST_CODE_OPTIONS})

# Loading the precompiled headers costs more than compiling the automoc
# file of a target without Q_OBJECT classes in its headers, which is empty:
# a class declared in a .cpp has its moc output included by that file. A
# guess made when configuring: a wrong one costs time, not correctness.
function(_boletim_skip_pch_for_empty_moc target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
    if(EXISTS ${header})
      file(STRINGS ${header} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(found)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Gives every compiled target of the folders the precompiled headers of its
# kind, and test code its options.
function(boletim_share_precompiled_headers)
  get_property(benches GLOBAL PROPERTY BOLETIM_BENCHES)
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      _boletim_pch_kind(${target} kind)
      if(kind STREQUAL "tests" AND target IN_LIST benches)
        set(kind widgets)
      endif()
      if(kind STREQUAL "tests")
        target_compile_options(${target} PRIVATE ${BOLETIM_TEST_CODE_OPTIONS})
      endif()
      if(kind)
        target_precompile_headers(${target} REUSE_FROM boletim_pch_${kind})
        _boletim_skip_pch_for_empty_moc(${target})
      endif()
    endforeach()
  endforeach()
endfunction()
