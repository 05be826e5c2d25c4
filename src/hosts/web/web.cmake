# PIXMORA in a web page, built with Emscripten (scripts/web): the program
# with the web host, a canvas and the browser's storage for the picture
# folder. The blocking loops of the program suspend through ASYNCIFY; the
# page's script and this host speak to each other through
# library_pixmora.js, with no Emscripten port (they would be downloaded).
set(PIXMORA_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/web)

# The page decodes and encodes PNGs, and makes sprite sheets and GIFs,
# through pixmora-png's own code, on zlib, libpng and giflib built from
# Debian's sources of the versions the machine has (scripts/web fetches and
# unpacks them) and the header-only nlohmann-json the converter is built
# with: the same libraries, the same limits and the same messages as the
# converter's. They are a module of
# their own, pixmora-png.js, which the page loads when it first needs it:
# the editor starts without them, and they never suspend, so they are
# built small and without ASYNCIFY.
enable_language(C)
set(PIXMORA_WEB_DEB_SOURCES "" CACHE PATH
    "Debian's zlib, libpng and giflib sources, unpacked in zlib/, libpng/ and giflib/ (scripts/web fetches them)")
if(NOT EXISTS "${PIXMORA_WEB_DEB_SOURCES}/zlib/inflate.c" OR
   NOT EXISTS "${PIXMORA_WEB_DEB_SOURCES}/libpng/png.c" OR
   NOT EXISTS "${PIXMORA_WEB_DEB_SOURCES}/giflib/egif_lib.c")
    message(FATAL_ERROR "PIXMORA_WEB_DEB_SOURCES must name the unpacked zlib, libpng and giflib "
        "sources (scripts/web fetches them)")
endif()
set(PIXMORA_ZLIB_DIR ${PIXMORA_WEB_DEB_SOURCES}/zlib)
add_library(pixmora_web_zlib STATIC)
foreach(name adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
    target_sources(pixmora_web_zlib PRIVATE ${PIXMORA_ZLIB_DIR}/${name}.c)
endforeach()
target_include_directories(pixmora_web_zlib SYSTEM PUBLIC ${PIXMORA_ZLIB_DIR})
# Their own code, not the project's: its warnings are not the project's to fix.
target_compile_options(pixmora_web_zlib PRIVATE -w -Os)
set(PIXMORA_LIBPNG_DIR ${PIXMORA_WEB_DEB_SOURCES}/libpng)
# The configuration libpng's own build makes when given no options.
configure_file(${PIXMORA_LIBPNG_DIR}/scripts/pnglibconf.h.prebuilt
    ${CMAKE_CURRENT_BINARY_DIR}/libpng/pnglibconf.h COPYONLY)
add_library(pixmora_web_libpng STATIC)
foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
        pngtrans pngwio pngwrite pngwtran pngwutil)
    target_sources(pixmora_web_libpng PRIVATE ${PIXMORA_LIBPNG_DIR}/${name}.c)
endforeach()
target_include_directories(pixmora_web_libpng SYSTEM PUBLIC ${PIXMORA_LIBPNG_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/libpng)
target_compile_options(pixmora_web_libpng PRIVATE -w -Os)
target_link_libraries(pixmora_web_libpng PUBLIC pixmora_web_zlib)

set(PIXMORA_GIFLIB_DIR ${PIXMORA_WEB_DEB_SOURCES}/giflib)
add_library(pixmora_web_giflib STATIC)
foreach(name dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray)
    target_sources(pixmora_web_giflib PRIVATE ${PIXMORA_GIFLIB_DIR}/${name}.c)
endforeach()
target_include_directories(pixmora_web_giflib SYSTEM PUBLIC ${PIXMORA_GIFLIB_DIR})
target_compile_options(pixmora_web_giflib PRIVATE -w -Os)

# nlohmann-json's headers as the machine has them (nlohmann-json3-dev, which
# the converter's own build needs), alone in a folder of their own so that
# no other header of the machine's comes into the page's build.
find_path(PIXMORA_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT PIXMORA_NLOHMANN_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found (scripts/deps.sh installs nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/nlohmann-json)
file(CREATE_LINK ${PIXMORA_NLOHMANN_JSON_INCLUDE}/nlohmann
    ${CMAKE_CURRENT_BINARY_DIR}/nlohmann-json/nlohmann SYMBOLIC)

# pixmora-png's conversions that the page offers.
set(PIXMORA_PNG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/pixmora-png)
add_library(pixmora_web_png STATIC ${PIXMORA_PNG_DIR}/png_convert.cpp ${PIXMORA_PNG_DIR}/png_tool.cpp
    ${PIXMORA_PNG_DIR}/colour_match.cpp ${PIXMORA_PNG_DIR}/sprite.cpp
    ${PIXMORA_PNG_DIR}/palette_files.cpp ${PIXMORA_PNG_DIR}/picture_io.cpp
    ${PIXMORA_PNG_DIR}/sheet.cpp ${PIXMORA_PNG_DIR}/gif_out.cpp)
target_include_directories(pixmora_web_png PUBLIC ${PIXMORA_PNG_DIR})
target_include_directories(pixmora_web_png SYSTEM PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/nlohmann-json)
target_link_libraries(pixmora_web_png PUBLIC pixmora_picture_codec pixmora_palette
    pixmora_output_file pixmora_web_libpng pixmora_web_giflib)
target_compile_options(pixmora_web_png PRIVATE -Os)
add_executable(pixmora-png-web ${PIXMORA_WEB_DIR}/page_png.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/indexed_picture.cpp)
target_link_libraries(pixmora-png-web PRIVATE pixmora_web_png)
set_target_properties(pixmora-png-web PROPERTIES OUTPUT_NAME pixmora-png SUFFIX .js)
target_link_options(pixmora-png-web PRIVATE -Oz -sMODULARIZE=1 -sEXPORT_NAME=PixmoraPng
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sERROR_ON_UNDEFINED_SYMBOLS=1
    -sEXPORTED_FUNCTIONS=['_malloc','_free','_pixmora_web_png_import','_pixmora_web_png_export','_pixmora_web_palette_file','_pixmora_web_sheet','_pixmora_web_gif','_pixmora_web_png_read_picture','_pixmora_web_png_write_picture']
    -sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8'])

file(GLOB PIXMORA_WEB_SHARED_SOURCES CONFIGURE_DEPENDS src/hosts/draw/*.cpp src/hosts/core/*.cpp)
add_executable(pixmora-web src/main_web.cpp ${PIXMORA_WEB_DIR}/web_host.cpp
    ${PIXMORA_WEB_DIR}/keys.cpp ${PIXMORA_WEB_DIR}/page_calls.cpp ${PIXMORA_WEB_SHARED_SOURCES})
target_link_libraries(pixmora-web PRIVATE pixmora_core)
set_target_properties(pixmora-web PROPERTIES OUTPUT_NAME pixmora SUFFIX .js)
# The waits that suspend the program are the library's functions named
# here; an asynchronous wait used without ASYNCIFY fails at link time
# (ASYNCIFY_IMPORTS is refused without it, and the check below).
set(PIXMORA_WEB_ASYNC_IMPORTS
    "['pixmora_web_wait','pixmora_web_sync_files','pixmora_web_halt','pixmora_web_png_picture']")
target_link_options(pixmora-web PRIVATE
    -sASYNCIFY -sASYNCIFY_IMPORTS=${PIXMORA_WEB_ASYNC_IMPORTS}
    -sERROR_ON_UNDEFINED_SYMBOLS=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -lidbfs.js
    --js-library ${PIXMORA_WEB_DIR}/library_pixmora.js
    "--embed-file=${CMAKE_CURRENT_SOURCE_DIR}/data/VUZAZU.FNT@/shipped/VUZAZU.FNT"
    -sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_pixmora_web_picture_to_indices','_pixmora_web_indices_to_picture','_pixmora_web_read_picture','_pixmora_web_take_picture','_pixmora_web_taken_file','_pixmora_web_taken_frame_duration','_pixmora_web_taken_name','_pixmora_web_bench_present','_pixmora_web_palette','_pixmora_web_picture_columns','_pixmora_web_picture_rows']
    -sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','stringToUTF8'])
set_property(TARGET pixmora-web APPEND PROPERTY LINK_DEPENDS ${PIXMORA_WEB_DIR}/library_pixmora.js)

# The page: the HTML with its style, its script, the service worker, the
# web app manifest and its icons, beside pixmora.js.
foreach(page_file index.html page.js sw.js manifest.webmanifest icon-192.png icon-512.png)
    configure_file(${PIXMORA_WEB_DIR}/page/${page_file} ${CMAKE_CURRENT_BINARY_DIR}/${page_file}
        COPYONLY)
endforeach()
