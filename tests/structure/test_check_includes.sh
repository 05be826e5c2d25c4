#!/usr/bin/env bash
# scripts/check-includes against small source trees: each broken tree must
# fail with the fault named, and a tree that forms a stack must pass.
#   test_check_includes.sh SOURCE_DIR
set -euo pipefail
checker="$1/scripts/check-includes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# make_tree NAME FILE=INCLUDE... : one file per pair, each including the
# header after "=" ("<...>" for a system header, else the project's). A
# FILE is under src/ unless it starts with tests/ or bench/.
make_tree() {
    local dir="$work/$1"
    shift
    local pair file header
    for pair in "$@"; do
        file="${pair%%=*}"
        header="${pair#*=}"
        case "$file" in
        tests/* | bench/*) ;;
        *) file="src/$file" ;;
        esac
        mkdir -p "$(dirname "$dir/$file")"
        touch "$dir/$file"
        if [ -n "$header" ]; then
            case "$header" in
            \<*) echo "#include $header" >>"$dir/$file" ;;
            *) echo "#include \"$header\"" >>"$dir/$file" ;;
            esac
        fi
    done
    echo "$dir"
}

# expect NAME STATUS MESSAGE TREE
expect() {
    local name="$1" want_status="$2" want_text="$3" dir="$4" out status=0
    out="$(python3 "$checker" "$dir" 2>&1)" || status=$?
    if [ "$status" -ne "$want_status" ] || ! grep -qF -- "$want_text" <<<"$out"; then
        echo "FAIL $name: status $status (wanted $want_status), output:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect "a stack passes" 0 "folders form a stack" "$(make_tree stack \
    main.cpp=shell/s.h shell/s.h=canvas/c.h canvas/c.h=platform/k.h platform/k.h= \
    hosts/sdl/w.h='<SDL.h>' tests/hosts/sdl/w_test.cpp=hosts/sdl/w.h \
    bench/sdl_w_bench.cpp='<SDL.h>')"

expect "two folders in a circle" 1 "canvas -> shell  (src/canvas/c.h:1)" "$(make_tree circle \
    shell/s.h=canvas/c.h canvas/c.h=shell/s.h)"

expect "a circle through three folders" 1 "platform -> shell" "$(make_tree long-circle \
    shell/s.h=canvas/c.h canvas/c.h=platform/k.h platform/k.h=shell/s.h)"

expect "SDL through a project header" 1 "src/main.cpp:1 includes hosts/sdl/w.h" "$(make_tree sdl-through \
    main.cpp=hosts/sdl/w.h hosts/sdl/w.h='<SDL.h>')"

expect "SDL in the machine below the hosts" 1 "src/platform/kit.cpp:1 includes SDL.h" "$(make_tree sdl-machine \
    platform/kit.cpp='<SDL.h>')"

expect "SDL in a test of the program" 1 "tests/shell/s_test.cpp:1 includes hosts/sdl/w.h" "$(make_tree sdl-test \
    tests/shell/s_test.cpp=hosts/sdl/w.h hosts/sdl/w.h='<SDL.h>')"

expect "SDL in a benchmark of the machine" 1 "bench/kit_bench.cpp:1 includes SDL.h" "$(make_tree sdl-bench \
    bench/kit_bench.cpp='<SDL.h>' platform/kit.h=)"

expect "the program on the hosts' side" 1 "src/canvas/c.cpp:1 includes platform/kit_host.h" "$(make_tree host-side \
    canvas/c.cpp=platform/kit_host.h platform/kit_host.h=)"

expect "the program on a host" 1 "includes hosts/sim/sim.h" "$(make_tree program-on-sim \
    files/f.cpp=hosts/sim/sim.h hosts/sim/sim.h=)"

expect "the test seam in a host" 1 "test_seam.h is for tests: src/hosts/sdl/h.cpp:1" "$(make_tree seam \
    hosts/sdl/h.cpp=platform/test_seam.h platform/test_seam.h=)"

expect "a folder above the one that includes it" 1 \
    "src/canvas/c.h:1 includes src/shell, which stands above src/canvas" "$(make_tree back \
    shell/s.h= canvas/c.h=shell/s.h)"

expect "the shared drawing on a host" 1 \
    "src/hosts/draw/d.h:1 includes src/hosts/sdl, which stands above src/hosts/draw" \
    "$(make_tree draw-on-host hosts/sdl/w.h= hosts/draw/d.h=hosts/sdl/w.h)"

expect "one host on another" 1 \
    "src/hosts/web/h.cpp:1 includes src/hosts/sdl, which stands beside src/hosts/web" \
    "$(make_tree host-on-host hosts/sdl/w.h= hosts/web/h.cpp=hosts/sdl/w.h)"

expect "a host on the program, and the core on the drawing" 0 "folders form a stack" \
    "$(make_tree host-above main.cpp=hosts/web/p.h hosts/web/p.cpp=files/f.h hosts/web/p.cpp=hosts/core/c.h \
    hosts/core/c.h=hosts/draw/d.h hosts/draw/d.h=platform/k.h files/f.h=canvas/c.h \
    canvas/tools/t.h=canvas/c.h canvas/c.h=platform/k.h platform/k.h=)"

expect "a folder the stack does not name" 1 "src/gadgets has no place in the stack" "$(make_tree unnamed \
    gadgets/g.h=platform/k.h platform/k.h=)"

expect "two modules that include each other" 1 \
    "modules include each other: canvas/a (src/canvas/a.cpp:1 includes canvas/b.h) and canvas/b (src/canvas/b.h:1 includes canvas/a.h)" \
    "$(make_tree modules canvas/a.h= canvas/a.cpp=canvas/b.h canvas/b.h=canvas/a.h canvas/b.cpp=)"

expect "a module with a header for the hosts" 0 "no two modules include each other" "$(make_tree module-host \
    platform/k.h= platform/k_host.h=platform/k.h platform/k.cpp=platform/k_host.h platform/k.cpp=platform/k.h)"

# A back include planted in a copy of this repository's tree.
cp -r "$1/src" "$work/planted-src"
mkdir "$work/planted"
mv "$work/planted-src" "$work/planted/src"
echo '#include "shell/shell.h"' >>"$work/planted/src/canvas/picture.cpp"
expect "a back include planted in this repository" 1 \
    "includes src/shell, which stands above src/canvas" "$work/planted"

expect "this repository" 0 "folders form a stack" "$1"

[ "$failures" -eq 0 ]
