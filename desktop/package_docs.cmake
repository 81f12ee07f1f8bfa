# Run by CPack after it has staged the package's files: a Debian package carries its copyright
# file and its changelog in /usr/share/doc/zamu (the changelog compressed, gzip -9n: the same
# bytes on every build).  `make install` installs neither; they belong to the package.
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/zamu")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/copyright" "${doc}/copyright")
execute_process(COMMAND gzip -9nc "${CMAKE_CURRENT_LIST_DIR}/changelog" OUTPUT_FILE "${doc}/changelog.gz"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip of the changelog failed")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
