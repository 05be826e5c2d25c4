# Run by cpack once the files are staged: Debian ships manual pages
# compressed with gzip -9n (no name or time stamp in the file).
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man1/*.1")
foreach(page ${pages})
    execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${page} failed")
    endif()
endforeach()
if(NOT pages)
    message(FATAL_ERROR "No manual pages staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
