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
endfunction()

# quintra_test(NAME SOURCES a_test.cpp DEPS lib ...): one GoogleTest binary registered with CTest.
function(quintra_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  quintra_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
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
