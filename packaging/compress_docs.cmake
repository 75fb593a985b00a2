# Run by CPack on its staging folder: Debian ships manual pages and the changelog
# compressed with gzip -9n, so that the package is the same from build to build.
file(GLOB_RECURSE krx_staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER krx_staged INCLUDE REGEX "/(man/man1/krx\\.1|doc/krx/changelog)$")
if(NOT krx_staged)
  message(FATAL_ERROR "no manual page or changelog in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(file IN LISTS krx_staged)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
