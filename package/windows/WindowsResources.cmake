# What the Windows exe carries and how it is handed out. The resources (the manifest and the
# version Explorer shows, from the project's version) are compiled with the cross toolchain's
# windres into lotto-setup.exe; the target lotto-setup-zip writes
# lotto-setup-VERSION-windows-x86_64.zip with the exe, a plain-text README and the licence, both
# as Windows' editors read text.
enable_language(RC)

set(LOTTO_FILE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," LOTTO_VERSION_COMMAS ${LOTTO_FILE_VERSION})
set(LOTTO_MANIFEST ${CMAKE_BINARY_DIR}/lotto-setup.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lotto-setup.manifest ${LOTTO_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lotto-setup.rc.in ${CMAKE_BINARY_DIR}/lotto-setup.rc @ONLY)
target_sources(lotto-setup PRIVATE ${CMAKE_BINARY_DIR}/lotto-setup.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/lotto-setup.rc APPEND PROPERTY OBJECT_DEPENDS
             ${LOTTO_MANIFEST})

set(zip_dir ${CMAKE_BINARY_DIR}/windows-package)
set(zip_name lotto-setup-${PROJECT_VERSION}-windows-x86_64.zip)
# The texts are for Notepad and its kin: CRLF line ends, and a UTF-8 byte-order mark, without
# which older Notepads and many editors read a file in the ANSI code page (Łukasz as ÅukASZ).
# The README's title is underlined to its own length, whatever the version's.
string(ASCII 239 187 191 utf8_mark)
set(LOTTO_README_TITLE "lotto-setup ${PROJECT_VERSION} for Windows")
string(LENGTH "${LOTTO_README_TITLE}" title_length)
string(REPEAT "=" ${title_length} LOTTO_README_UNDERLINE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_CURRENT_LIST_DIR}/README.txt readme)
file(CONFIGURE OUTPUT ${zip_dir}/README.txt CONTENT "${utf8_mark}${readme}" @ONLY
     NEWLINE_STYLE CRLF)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
file(CONFIGURE OUTPUT ${zip_dir}/LICENSE.txt CONTENT "${utf8_mark}${licence}" @ONLY
     NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/${zip_name}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lotto-setup> ${zip_dir}/lotto-setup.exe
  COMMAND ${CMAKE_STRIP} ${zip_dir}/lotto-setup.exe
  COMMAND ${CMAKE_COMMAND} -E chdir ${zip_dir} ${CMAKE_COMMAND} -E tar cf
          ${CMAKE_BINARY_DIR}/${zip_name} --format=zip lotto-setup.exe README.txt LICENSE.txt
  DEPENDS lotto-setup ${zip_dir}/README.txt ${zip_dir}/LICENSE.txt
  COMMENT "Writing ${zip_name}"
  VERBATIM)
add_custom_target(lotto-setup-zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${zip_name})
