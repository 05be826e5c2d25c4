# Which of the tests, the benchmarks and the fuzz targets are built. Each
# group lists what it needs beyond what running needs; pixmora_decide turns
# the group's setting (AUTO, ON or OFF) and what is missing into
# <option>_BUILT. Groups that AUTO leaves out are named, with what they
# miss, in one message at the end of the configure.

# pixmora_decide(<option> <group's name> <missing packages...>)
function(pixmora_decide option group)
    set(missing ${ARGN})
    list(JOIN missing ", " names)
    string(TOUPPER "${${option}}" asked)
    if(asked STREQUAL "AUTO")
        if(missing)
            set_property(GLOBAL APPEND PROPERTY PIXMORA_SKIPPED_GROUPS "${group} (missing: ${names})")
            set(${option}_BUILT OFF PARENT_SCOPE)
        else()
            set(${option}_BUILT ON PARENT_SCOPE)
        endif()
    elseif(${option})
        if(missing)
            message(FATAL_ERROR "${option}=${${option}} asks for the ${group}, which need what is "
                "missing: ${names}. Install it (bash scripts/deps.sh --test) or configure with "
                "-D${option}=AUTO or OFF.")
        endif()
        set(${option}_BUILT ON PARENT_SCOPE)
    else()
        set(${option}_BUILT OFF PARENT_SCOPE)
    endif()
endfunction()

function(pixmora_report_skipped_groups)
    get_property(skipped GLOBAL PROPERTY PIXMORA_SKIPPED_GROUPS)
    if(skipped)
        list(JOIN skipped "; " text)
        message(STATUS "PIXMORA: not built: ${text}. The program and pixmora-png are built "
            "all the same; -DPIXMORA_TESTS=ON (or _BENCH, _FUZZ) makes a missing one an error.")
    endif()
endfunction()

# What the groups are looked for with; nothing is looked for a group that
# is OFF.
string(TOUPPER "${PIXMORA_TESTS}${PIXMORA_BENCH}" pixmora_asked)
if(NOT pixmora_asked STREQUAL "OFFOFF")
    find_package(ZLIB QUIET)
endif()

# Adds the package to pixmora_missing unless the variable says it was found.
macro(pixmora_need found package)
    if(NOT ${found})
        list(APPEND pixmora_missing "${package}")
    endif()
endmacro()

set(pixmora_missing "")
if(PIXMORA_TESTS)
    find_package(GTest QUIET)
    pixmora_need(GTest_FOUND "GoogleTest (libgtest-dev)")
    pixmora_need(ZLIB_FOUND "zlib (zlib1g-dev)")
    # The install and package tests check the desktop entry, the AppStream
    # file and the package.
    find_program(PIXMORA_DESKTOP_VALIDATE desktop-file-validate)
    pixmora_need(PIXMORA_DESKTOP_VALIDATE desktop-file-utils)
    find_program(PIXMORA_APPSTREAMCLI appstreamcli)
    pixmora_need(PIXMORA_APPSTREAMCLI appstream)
    find_program(PIXMORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
    pixmora_need(PIXMORA_DPKG_SHLIBDEPS dpkg-dev)
endif()
pixmora_decide(PIXMORA_TESTS "tests" ${pixmora_missing})

set(pixmora_missing "")
if(PIXMORA_BENCH)
    find_package(benchmark QUIET)
    pixmora_need(benchmark_FOUND "Google Benchmark (libbenchmark-dev)")
    pixmora_need(ZLIB_FOUND "zlib (zlib1g-dev)")
    # The frame watcher of run_benchmarks.sh drives the window through XTEST.
    pkg_check_modules(PIXMORA_XTST QUIET IMPORTED_TARGET x11 xtst)
    pixmora_need(PIXMORA_XTST_FOUND "libxtst (libxtst-dev)")
endif()
pixmora_decide(PIXMORA_BENCH "benchmarks" ${pixmora_missing})

set(pixmora_missing "")
if(PIXMORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        list(APPEND pixmora_missing "clang (configure with CXX=clang++)")
    else()
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
        check_cxx_source_compiles("
            #include <cstddef>
            #include <cstdint>
            extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
            PIXMORA_LIBFUZZER_LINKS)
        unset(CMAKE_REQUIRED_FLAGS)
        pixmora_need(PIXMORA_LIBFUZZER_LINKS "libFuzzer (libclang-rt-14-dev)")
    endif()
endif()
pixmora_decide(PIXMORA_FUZZ "fuzz targets" ${pixmora_missing})
unset(pixmora_missing)
unset(pixmora_asked)
