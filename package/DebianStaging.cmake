# Run by CPack in the package's staging folder, after the install and before the archive is
# made: what Debian's own tools do to a package and a plain `cmake --install` should not.
# (CPack's DESTDIR is still set here, so plain copies are used instead of file(INSTALL).)
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# Without these CPack would quietly make a package with no dependencies.
foreach(tool dpkg-shlibdeps file)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "The package needs ${tool} to work out its dependencies. On Debian or "
                        "Ubuntu: apt-get install dpkg-dev file")
  endif()
endforeach()

# The program is stripped already; Debian also drops the compiler's .comment and the plain
# .note section, which only make the file larger.
execute_process(
  COMMAND "${CPACK_LOTTO_STRIP}" --remove-section=.comment --remove-section=.note
          "${usr}/${CPACK_LOTTO_PROGRAM}"
  COMMAND_ERROR_IS_FATAL ANY)

# lintian reads a package's own overrides from here.
set(overrides "${usr}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(CHMOD "${usr}/share/lintian" "${overrides}"
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                 WORLD_EXECUTE)
file(COPY_FILE "${CPACK_LOTTO_LINTIAN_OVERRIDES}" "${overrides}/lotto-setup")
file(CHMOD "${overrides}/lotto-setup" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The docs as Debian installs them: the README compressed (it is far above the few kilobytes
# policy leaves uncompressed) and without the picture, which a reader of /usr/share/doc in a
# terminal cannot see and whose link would point into a doc/ folder under the doc folder.
set(docs "${usr}/share/doc/lotto-setup")
file(REMOVE_RECURSE "${docs}/doc")
execute_process(COMMAND "${CPACK_LOTTO_GZIP}" -9nf "${docs}/README.md" COMMAND_ERROR_IS_FATAL ANY)

# Every file and folder dated at the sources' date rather than the build's, and the archive
# written with that date too, so that two builds of one commit give the same package.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_LOTTO_SOURCE_DATE_EPOCH}")
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT staged)
execute_process(COMMAND touch -h -d "@${CPACK_LOTTO_SOURCE_DATE_EPOCH}" ${staged}
                "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
