# Writes versions.txt for the info screen: line 1 the lock-step engine's version (from
# platform/lockstep/engine_version.h), line 2 the build date. string(TIMESTAMP) takes
# SOURCE_DATE_EPOCH when it is set, so reproducible builds write the same date.
# Usage: cmake -DHEADER=... -DOUTPUT=... -P WriteVersions.cmake
file(STRINGS ${HEADER} _line REGEX "kEngineVersion = \"[^\"]*\"")
string(REGEX MATCH "\"([^\"]*)\"" _match "${_line}")
set(_version "${CMAKE_MATCH_1}")
if(_version STREQUAL "")
  message(FATAL_ERROR "no kEngineVersion in ${HEADER}")
endif()
string(TIMESTAMP _date "%Y-%m-%d" UTC)
set(_text "${_version}\n${_date}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
endif()
if(NOT "${_old}" STREQUAL "${_text}")
  file(WRITE ${OUTPUT} "${_text}")
endif()
