#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping those already installed. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libpng-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-apps imagemagick python3
    desktop-file-utils
    clang-format shellcheck
    libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
