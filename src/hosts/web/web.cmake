# PIXMORA in a web page, built with Emscripten (scripts/web): the program
# with the web host, a canvas and the browser's storage for the picture
# folder. The blocking loops of the program suspend through ASYNCIFY; the
# page's script and this host speak to each other through
# library_pixmora.js, with no Emscripten port (they would be downloaded).
set(PIXMORA_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/src/hosts/web)
file(GLOB PIXMORA_WEB_SHARED_SOURCES CONFIGURE_DEPENDS src/hosts/draw/*.cpp src/hosts/core/*.cpp)
add_executable(pixmora-web src/main_web.cpp ${PIXMORA_WEB_DIR}/web_host.cpp
    ${PIXMORA_WEB_DIR}/keys.cpp ${PIXMORA_WEB_DIR}/page_calls.cpp ${PIXMORA_WEB_SHARED_SOURCES})
target_link_libraries(pixmora-web PRIVATE pixmora_core)
set_target_properties(pixmora-web PROPERTIES OUTPUT_NAME pixmora SUFFIX .js)
# The waits that suspend the program are the library's functions named
# here; an asynchronous wait used without ASYNCIFY fails at link time
# (ASYNCIFY_IMPORTS is refused without it, and the check below).
set(PIXMORA_WEB_ASYNC_IMPORTS
    "['pixmora_web_wait','pixmora_web_sync_files','pixmora_web_halt']")
target_link_options(pixmora-web PRIVATE
    -sASYNCIFY -sASYNCIFY_IMPORTS=${PIXMORA_WEB_ASYNC_IMPORTS}
    -sERROR_ON_UNDEFINED_SYMBOLS=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16MB -sTOTAL_STACK=1MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -lidbfs.js
    --js-library ${PIXMORA_WEB_DIR}/library_pixmora.js
    "--embed-file=${CMAKE_CURRENT_SOURCE_DIR}/data/VUZAZU.FNT@/shipped/VUZAZU.FNT"
    -sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_pixmora_web_picture_to_indices','_pixmora_web_indices_to_picture','_pixmora_web_read_picture','_pixmora_web_bench_present','_pixmora_web_palette']
    -sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','stringToUTF8'])
set_property(TARGET pixmora-web APPEND PROPERTY LINK_DEPENDS ${PIXMORA_WEB_DIR}/library_pixmora.js)

# The page: the HTML, its script and its style, beside pixmora.js.
foreach(page_file index.html page.js png.js)
    configure_file(${PIXMORA_WEB_DIR}/page/${page_file} ${CMAKE_CURRENT_BINARY_DIR}/${page_file}
        COPYONLY)
endforeach()
