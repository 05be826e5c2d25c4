# The Debian package: `cpack -G DEB` in the build folder (scripts/package
# runs it). It holds what `cmake --install` puts under /usr; its
# dependencies come from the shared libraries the programs link, through
# dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for 100x75 sprites in 256 colours")
set(CPACK_PACKAGE_DESCRIPTION "A full-screen, mouse-driven editor for 100 x 75 sprites in 256 colours,
made the way DOS programs were: one fixed 640x480 screen, a four-times
magnified zoom box to draw in and the sprite at true size beside it.
Pictures are plain text files of colour indices; pixmora-png converts them
to and from PNG.")
set(PIXMORA_PACKAGE_MAINTAINER "PIXMORA developers <pixmora@localhost>" CACHE STRING
    "The Maintainer field of the Debian package, unless DEBEMAIL is set when cpack runs")
set(CPACK_PACKAGE_CONTACT "${PIXMORA_PACKAGE_MAINTAINER}")
# DEBFULLNAME and DEBEMAIL are looked at when cpack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_maintainer.cmake)
# The copyright file and the changelog, put in the package's doc folder by
# the script below.
set(CPACK_PIXMORA_PACKAGE_DATA ${PROJECT_SOURCE_DIR}/data/debian)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher asks xdg-user-dir for the pictures folder, and reads
# user-dirs.dirs itself without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-user-dirs)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_man_pages.cmake)
include(CPack)
