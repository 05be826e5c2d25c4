#!/usr/bin/env bash
# scripts/start, scripts/test, scripts/package and scripts/sanitize build
# (and run the tests) with CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set,
# and with as many as the machine has cores when it is not. They run from a
# copy of the scripts with every tool they call replaced by one that notes
# its arguments, so nothing is built, installed or started.
source "$(dirname "$0")/lib.sh"
source_dir="$1"
root="$stage/root"
mkdir -p "$root/build" "$root/data" "$root/node_modules/puppeteer-core" "$stage/bin"
cp -r "$source_dir/scripts" "$root/"
cp "$source_dir/data/VUZAZU.FNT" "$root/data/"
log="$stage/calls"
for tool in cmake cpack ctest emcmake npm node; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$log" >"$stage/bin/$tool"
done
printf '#!/bin/sh\necho "install ok installed"\n' >"$stage/bin/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$root/build/pixmora"
chmod +x "$stage/bin/"* "$root/build/pixmora"

# The job counts of the builds and of ctest that one script asked for.
jobs_of() { # script [variable value]
    local script="$1"
    shift
    : >"$log"
    (cd "$stage" && env "$@" PATH="$stage/bin:$PATH" DISPLAY=:99 bash "$root/scripts/$script" \
        "$stage/package" >/dev/null 2>&1) || true
    grep -E '^(cmake --build|ctest) ' "$log" | grep -v -- '-j 4$' | sed -n 's/.* -j \([0-9]*\).*/\1/p' |
        sort -u | tr '\n' ' '
}
cores="$(nproc)"
for script in start test package sanitize; do
    set_to="$(jobs_of "$script" CMAKE_BUILD_PARALLEL_LEVEL=3)"
    [ "$set_to" = "3 " ] || fail "scripts/$script with CMAKE_BUILD_PARALLEL_LEVEL=3 used -j $set_to"
    unset_to="$(jobs_of "$script" -u CMAKE_BUILD_PARALLEL_LEVEL)"
    [ "$unset_to" = "$cores " ] || fail "scripts/$script without CMAKE_BUILD_PARALLEL_LEVEL used -j $unset_to"
done
echo "jobs ok"
