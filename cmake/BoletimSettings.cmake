# Project-wide compiler settings and the packages every layer may use.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Brace elision in the case tables (a case's name is its base) and members
  # left to their defaults in aggregate pushes are meant; GCC's -Wextra keeps
  # the second check.
  add_compile_options(-Wno-missing-braces -Wno-missing-field-initializers)
  # Valgrind 3.19 cannot read the DWARF 5 that Clang 14 writes by default,
  # and callgrind is how a bench's costs are read.
  add_compile_options(-gdwarf-4)
endif()

# A shared library must name every library it calls: one that calls a layer
# it does not link fails here, not at load time in the host. A sanitized
# build leaves the sanitizer's runtime to the executables (Clang links it
# into them alone), so its libraries cannot name every symbol; the plain
# build keeps the check.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
endif()

# Shared libraries and the host executable find each other in the build tree.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(CMAKE_AUTOMOC ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Xml Test)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
# HTTP(S) clients of the outside services (platform/http), and the TLS that
# the loopback test servers and their certificates use.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
# JSON whose members keep their order (ordered_json), for the REST clients.
find_package(nlohmann_json 3.10 REQUIRED)

enable_testing()
include(GoogleTest)
