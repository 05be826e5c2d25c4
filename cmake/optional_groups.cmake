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

set(pixmora_missing "")
if(PIXMORA_TESTS)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        list(APPEND pixmora_missing "GoogleTest (libgtest-dev)")
    endif()
    if(NOT ZLIB_FOUND)
        list(APPEND pixmora_missing "zlib (zlib1g-dev)")
    endif()
    # The install and package tests check the desktop entry, the AppStream
    # file and the package.
    find_program(PIXMORA_DESKTOP_VALIDATE desktop-file-validate)
    find_program(PIXMORA_APPSTREAMCLI appstreamcli)
    find_program(PIXMORA_DPKG_SHLIBDEPS dpkg-shlibdeps)
    foreach(tool DESKTOP_VALIDATE:desktop-file-utils APPSTREAMCLI:appstream DPKG_SHLIBDEPS:dpkg-dev)
        string(REPLACE ":" ";" tool "${tool}")
        list(GET tool 0 variable)
        list(GET tool 1 package)
        if(NOT PIXMORA_${variable})
            list(APPEND pixmora_missing "${package}")
        endif()
    endforeach()
endif()
pixmora_decide(PIXMORA_TESTS "tests" ${pixmora_missing})

set(pixmora_missing "")
if(PIXMORA_BENCH)
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
        list(APPEND pixmora_missing "Google Benchmark (libbenchmark-dev)")
    endif()
    if(NOT ZLIB_FOUND)
        list(APPEND pixmora_missing "zlib (zlib1g-dev)")
    endif()
    # The frame watcher of run_benchmarks.sh drives the window through XTEST.
    pkg_check_modules(PIXMORA_XTST QUIET IMPORTED_TARGET x11 xtst)
    if(NOT PIXMORA_XTST_FOUND)
        list(APPEND pixmora_missing "libxtst (libxtst-dev)")
    endif()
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
        if(NOT PIXMORA_LIBFUZZER_LINKS)
            list(APPEND pixmora_missing "libFuzzer (libclang-rt-14-dev)")
        endif()
    endif()
endif()
pixmora_decide(PIXMORA_FUZZ "fuzz targets" ${pixmora_missing})
unset(pixmora_missing)
unset(pixmora_asked)
