# The coverage build's test runs. Every test writes its counts into a directory of its own,
# build/coverage/counts/tests/TARGET-N (GCOV_PREFIX, with the build directory's own folders
# stripped so that the objects' folders follow under it), and libgcov's complaints into a file
# beside it, never on a standard error that a test compares; so that concurrent tests, and a
# process killed while it wrote, spoil only that test's counts. ctest empties the directory before
# a run, and tests/coverage-summary.py merges it after the run into the table of lines and
# branches by folder.

find_program(LOTTO_GCOVR gcovr)
find_program(LOTTO_PYTHON NAMES python3 python)
string(REGEX MATCH "^[0-9]+" gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
find_program(LOTTO_GCOV NAMES gcov-${gcc_major} gcov)
if(NOT LOTTO_GCOVR OR NOT LOTTO_PYTHON OR NOT LOTTO_GCOV)
  message(FATAL_ERROR "The coverage build shows its counts with gcovr and gcc's gcov, which were "
                      "not found. On Debian or Ubuntu: apt-get install gcovr")
endif()

set(LOTTO_COVERAGE_DATA ${CMAKE_BINARY_DIR}/counts/tests)
# libgcov names each object's counts by the object's absolute path, the build directory's real one.
file(REAL_PATH ${CMAKE_BINARY_DIR} real_binary_dir)
string(REGEX MATCHALL "[^/]+" binary_dir_folders "${real_binary_dir}")
list(LENGTH binary_dir_folders LOTTO_COVERAGE_STRIP)

# Gives each test of `target`, as gtest_discover_tests lists them when ctest starts, its own data
# directory: a ctest script run after the target's discovered tests are added, numbering them.
function(lotto_coverage_data_per_test target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_coverage.cmake)
  set(data ${LOTTO_COVERAGE_DATA}/${target})
  file(WRITE ${script}
       "set(lotto_index 0)\n"
       "foreach(lotto_test IN LISTS ${target}_TESTS)\n"
       "  math(EXPR lotto_index \"\${lotto_index} + 1\")\n"
       "  set_tests_properties(\"\${lotto_test}\" PROPERTIES ENVIRONMENT\n"
       "    \"GCOV_PREFIX=${data}-\${lotto_index};GCOV_PREFIX_STRIP=${LOTTO_COVERAGE_STRIP};"
       "GCOV_ERROR_FILE=${data}-\${lotto_index}.errors\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

set(summary ${CMAKE_SOURCE_DIR}/tests/coverage-summary.py)
set(arguments "'${CMAKE_BINARY_DIR}' '${CMAKE_SOURCE_DIR}' '${LOTTO_GCOVR}' '${LOTTO_GCOV}'")
file(APPEND ${CMAKE_BINARY_DIR}/CTestCustom.cmake
     "list(APPEND CTEST_CUSTOM_PRE_TEST \"'${LOTTO_PYTHON}' '${summary}' start ${arguments}\")\n"
     "list(APPEND CTEST_CUSTOM_POST_TEST \"'${LOTTO_PYTHON}' '${summary}' end ${arguments}\")\n")
