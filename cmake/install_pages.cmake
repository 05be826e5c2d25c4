# Run by `cmake --install` (and by cpack): the manual pages and the desktop
# entry, made from the prefix of this install. Given PIXMORA_BIN_DIR and
# PIXMORA_DATA_DIR (relative to the prefix, or absolute), PIXMORA_SOURCE_DIR
# and PIXMORA_BINARY_DIR.
foreach(dir PIXMORA_BIN_DIR PIXMORA_DATA_DIR)
    if(NOT IS_ABSOLUTE "${${dir}}")
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
    endif()
endforeach()
foreach(page pixmora pixmora-start)
    configure_file("${PIXMORA_SOURCE_DIR}/data/${page}.1.in" "${PIXMORA_BINARY_DIR}/man/${page}.1"
        @ONLY)
endforeach()

# The launcher as the desktop entry's Exec key takes it: a path holding a
# character the key reserves is quoted, with ", `, $ and \ escaped inside
# the quotes; the key's value then doubles every \, and % is written %%.
set(exec "${PIXMORA_BIN_DIR}/pixmora-start")
if(exec MATCHES "\n")
    message(FATAL_ERROR "The desktop entry cannot name a launcher whose path holds a line break")
endif()
string(REGEX MATCH "[^-A-Za-z0-9_./+,@:%=]" reserved "${exec}")
if(reserved)
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" PIXMORA_START_EXEC "${exec}")
configure_file("${PIXMORA_SOURCE_DIR}/data/pixmora.desktop.in"
    "${PIXMORA_BINARY_DIR}/desktop/pixmora.desktop" @ONLY)
