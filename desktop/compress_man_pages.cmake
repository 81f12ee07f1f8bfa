# Run by CPack after it has staged the package's files: Debian packages carry their man pages
# compressed (gzip -9n: the same bytes on every build).  `make install` keeps them as they are.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
if(NOT pages)
  message(FATAL_ERROR "no man pages staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()
