# What the Windows exe carries and how it is handed out. The resources (the manifest and the
# version Explorer shows, from the project's version) are compiled with the cross toolchain's
# windres into lotto-setup.exe; the target lotto-setup-zip writes
# lotto-setup-VERSION-windows-x86_64.zip with the exe, a plain-text README and the licence.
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
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt ${zip_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${zip_dir}/LICENSE.txt COPYONLY)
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
