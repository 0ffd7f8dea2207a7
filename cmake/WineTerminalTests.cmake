# The terminal tests of the Windows program: tests/wine is a project of its own, built with the
# host's compiler (its harness drives tmux), configured and built with the Windows build, and its
# tests are part of the Windows build's ctest run. They run lotto-setup.exe through the same
# runner script and wine prefix as the in-process tests.
include(ExternalProject)
set(wine_tests_dir ${CMAKE_BINARY_DIR}/wine-terminal-tests)
ExternalProject_Add(wine_terminal_tests
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/wine
  BINARY_DIR ${wine_tests_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
             -DLOTTO_WINDOWS_SETUP=${CMAKE_BINARY_DIR}/lotto-setup.exe
             -DLOTTO_HOLD_FILE=${CMAKE_BINARY_DIR}/hold-file.exe
             -DLOTTO_OWN_CONSOLE=${CMAKE_BINARY_DIR}/own-console.exe
             -DLOTTO_WINE_RUNNER=${CMAKE_SOURCE_DIR}/cmake/run-under-wine.sh
             -DLOTTO_WINE_PREFIX=${CMAKE_BINARY_DIR}/wine
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  TEST_COMMAND "")
file(WRITE ${CMAKE_BINARY_DIR}/wine-terminal-tests.cmake
     "if(EXISTS \"${wine_tests_dir}/CTestTestfile.cmake\")\n"
     "  include(\"${wine_tests_dir}/CTestTestfile.cmake\")\n"
     "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_BINARY_DIR}/wine-terminal-tests.cmake)
