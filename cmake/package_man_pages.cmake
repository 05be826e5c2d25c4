# Run by cpack once the files are staged: Debian ships manual pages
# compressed with gzip -9n (no name or time stamp in the file), and a
# package's copyright file and changelog in /usr/share/doc/PACKAGE, the
# changelog compressed the same way and signed by the package's maintainer.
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

file(GLOB staged_bin LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin")
list(GET staged_bin 0 staged_bin)
get_filename_component(staged_prefix "${staged_bin}" DIRECTORY)
set(doc "${staged_prefix}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
configure_file("${CPACK_PIXMORA_PACKAGE_DATA}/copyright" "${doc}/copyright" COPYONLY)
# The time of the build, or SOURCE_DATE_EPOCH's for a build that must come
# out the same every time.
string(TIMESTAMP PIXMORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${CPACK_PIXMORA_PACKAGE_DATA}/changelog.in" "${doc}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip ${doc}/changelog failed")
endif()
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
    WORLD_READ)
