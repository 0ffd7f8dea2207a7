# Run as `cmake -DPROGRAM=path -P NoTestSwitch.cmake`: fails when the program holds the name of a
# variable of the project's own (LOTTO_...), the form a test switch would take. The program that
# is installed answers to the environment only as any terminal program does (TERM, NO_COLOR,
# the locale); the trace tests' names by the process number are lotto-setup-traceable's alone.
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "no program at ${PROGRAM}")
endif()
file(STRINGS "${PROGRAM}" switches REGEX "LOTTO_[A-Z_]+|NAMES_BY_PROCESS")
if(switches)
  list(JOIN switches "\n  " shown)
  message(FATAL_ERROR "${PROGRAM} carries a test switch:\n  ${shown}")
endif()
message(STATUS "${PROGRAM}: no test switch")
