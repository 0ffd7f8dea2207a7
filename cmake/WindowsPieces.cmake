# The Windows build while the program's platform code is POSIX only: the parts of the Windows
# console and file realisation that stand on their own (key events, cells, error codes), in the
# libraries and folders they will keep, with their tests run under wine.
# windows.h without the parts the program does not use (among them a global `byte` and the
# min and max macros, which collide with ordinary C++).
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/run-under-wine.sh
                                  ${CMAKE_BINARY_DIR}/wine)

file(GLOB console_windows CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/console/windows/*.cpp)
add_library(lotto_console STATIC ${console_windows} src/console/Cp437.cpp)
target_include_directories(lotto_console PUBLIC ${CMAKE_SOURCE_DIR}/src)

file(GLOB datafiles_windows CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/datafiles/windows/*.cpp)
add_library(lotto_datafiles STATIC ${datafiles_windows} src/datafiles/FileOperations.cpp)
target_include_directories(lotto_datafiles PUBLIC ${CMAKE_SOURCE_DIR}/src)

include(CTest)
if(NOT BUILD_TESTING)
  return()
endif()
include(cmake/GoogleTestFromSource.cmake)
include(GoogleTest)
foreach(folder console datafiles)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/windows/*.cpp)
  add_executable(${folder}_windows_tests ${sources})
  target_include_directories(${folder}_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${folder}_windows_tests PRIVATE lotto_${folder} GTest::gtest GTest::gmock
                                                        GTest::gtest_main)
  gtest_discover_tests(${folder}_windows_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endforeach()

include(cmake/WineTerminalTests.cmake)
