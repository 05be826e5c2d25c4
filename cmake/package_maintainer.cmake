# Read by cpack as it runs (CPACK_PROJECT_CONFIG_FILE): the Maintainer field
# comes from DEBFULLNAME and DEBEMAIL, as the Debian tools take them, when
# DEBEMAIL is set ("address", or "Name <address>"; DEBFULLNAME, when set,
# names the maintainer), and otherwise from the cache setting
# PIXMORA_PACKAGE_MAINTAINER.
if(NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(pixmora_email "$ENV{DEBEMAIL}")
    set(pixmora_name "")
    if(pixmora_email MATCHES "^(.*[^ ]) *<([^>]+)>$")
        set(pixmora_name "${CMAKE_MATCH_1}")
        set(pixmora_email "${CMAKE_MATCH_2}")
    endif()
    if(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
        set(pixmora_name "$ENV{DEBFULLNAME}")
    endif()
    if(pixmora_name STREQUAL "" AND CPACK_PACKAGE_CONTACT MATCHES "^(.*[^ ]) *<")
        set(pixmora_name "${CMAKE_MATCH_1}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${pixmora_name} <${pixmora_email}>")
else()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
endif()
