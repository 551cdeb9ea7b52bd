# Helpers that give every target of ours the same warnings and layout rules.

# Our own code builds warning-free; third-party headers come in as SYSTEM.
function(quintra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# quintra_library(NAME SOURCES a.cpp b.cpp DEPS other_lib ...)
# One library per folder; headers are included as "folder/file.h" from the repo root.
function(quintra_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  quintra_warnings(${name})
  # The shared headers (json, asio, the engine's) compile once per batch, not once per file.
  # Names a source keeps to itself must then differ within its library.
  if(QUINTRA_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# quintra_test(NAME SOURCES a_test.cpp DEPS lib ... [LABELS l ...] [COST seconds] [TIMEOUT seconds]):
# one GoogleTest binary registered with CTest. COST is a test's usual run time in seconds: CTest starts the
# costly tests first, so a fresh build's parallel run does not end waiting on a late long one.
# TIMEOUT raises the preset's limit for tests that play whole matches in real time.
function(quintra_test name)
  cmake_parse_arguments(ARG "" "COST;TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  quintra_warnings(${name})
  # A test file's own code is thin glue around the libraries it tests, which stay optimised;
  # unoptimised, a sanitized test file compiles about three times faster.
  if(QUINTRA_QUICK_TESTS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(properties LABELS "${ARG_LABELS}")
  if(ARG_COST)
    list(APPEND properties COST ${ARG_COST})
  endif()
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# quintra_bench(NAME SOURCES a_bench.cpp DEPS lib ...)
function(quintra_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  quintra_warnings(${name})
endfunction()

# Adds every listed folder that has a CMakeLists.txt of its own.
macro(quintra_add_folders)
  foreach(folder ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endmacro()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
macro(quintra_add_subfolders)
  file(GLOB _quintra_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _quintra_children)
  foreach(child ${_quintra_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt AND NOT child STREQUAL "fuzz")
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()
