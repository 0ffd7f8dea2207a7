# Run as `cmake -DPROGRAM=path -P NoTestSwitch.cmake`: fails when the program holds the name of a
# variable of the project's own (LOTTO_...) that is not one of those the manual page gives its
# users, the form a test switch would take. The program that is installed answers to the
# environment only as the manual says (TERM, NO_COLOR, the locale, LOTTO_SETUP_PLAIN); the trace
# tests' names by the process number are lotto-setup-traceable's alone.
cmake_minimum_required(VERSION 3.25)
set(documented LOTTO_SETUP_PLAIN)
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
file(STRINGS "${PROGRAM}" lines REGEX "LOTTO_[A-Z_]+|NAMES_BY_PROCESS")
set(switches "")
foreach(line IN LISTS lines)
  string(REGEX MATCHALL "LOTTO_[A-Z_]+|NAMES_BY_PROCESS" names "${line}")
  foreach(name IN LISTS names)
    if(NOT name IN_LIST documented)
      list(APPEND switches "${name}")
    endif()
  endforeach()
endforeach()
if(switches)
  list(REMOVE_DUPLICATES switches)
  list(JOIN switches "\n  " shown)
  message(FATAL_ERROR "${PROGRAM} carries a test switch:\n  ${shown}")
endif()
message(STATUS "${PROGRAM}: no test switch")
