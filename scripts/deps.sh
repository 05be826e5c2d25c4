#!/usr/bin/env bash
# Installs the Debian packages that are missing, skipping those already
# installed; uses sudo when not run as root.
#
# Usage: deps.sh [--test] [--web] [--web-test] [--dry-run]
#   (no option)  what building and running the editor need
#   --test       that, and what the tests, sanitizers, fuzzing and
#                benchmarks need as well
#   --web        what building the editor for a web page needs
#   --web-test   what the browser tests need (their node packages come
#                from npm, see scripts/web)
#   --dry-run    only print the packages that would be installed
set -euo pipefail

# Building and running the editor and pixmora-png.
build_packages=(
    build-essential cmake pkg-config
    libsdl2-dev libx11-dev libpng-dev libgif-dev nlohmann-json3-dev
)
# The tests and benchmarks: GoogleTest and Google Benchmark, clang for the
# fuzz targets, an X server of their own with input, screenshots and window
# properties, the install test's desktop entry check, the package test's
# AppStream check, dependency list and lintian, and the PNG optimiser the
# converter's PNGs are measured against.
test_packages=(
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-apps x11-utils x11-xkb-utils imagemagick python3
    desktop-file-utils appstream dpkg-dev lintian optipng
    clang-format shellcheck
    libxtst-dev
)

# The web page build: Emscripten with its prebuilt system libraries, the
# node modules emcc runs with, and dpkg-source, which unpacks Debian's
# sources of zlib, libpng and giflib for it (scripts/debian-sources).
web_packages=(emscripten node-acorn cmake dpkg-dev)
# The browser tests: Debian's Chromium, driven by node.
web_test_packages=(chromium nodejs)

packages=("${build_packages[@]}")
dry_run=""
for arg in "$@"; do
    case "$arg" in
    --test) packages+=("${test_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    --web-test)
        packages+=("${web_test_packages[@]}")
        # A node from elsewhere (NodeSource) brings its own npm.
        command -v npm >/dev/null || packages+=(npm)
        ;;
    --dry-run) dry_run=yes ;;
    *)
        echo "usage: $0 [--test] [--dry-run]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ -n "$dry_run" ]; then
    echo "Would install: ${missing[*]:-nothing}"
    exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
