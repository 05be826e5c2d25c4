#!/usr/bin/env bash
# On a machine with nothing installed, the set-up of scripts/start would
# install what building needs and none of the test tools; the set-up of
# scripts/test would install the test tools too.
source "$(dirname "$0")/lib.sh"
source_dir="$1"
# A package database that knows of nothing installed.
printf '#!/bin/sh\nexit 1\n' >"$stage/dpkg-query"
chmod +x "$stage/dpkg-query"
would_install() { PATH="$stage:$PATH" bash "$source_dir/scripts/deps.sh" "$@" --dry-run | sed 's/^Would install: //'; }

# shellcheck disable=SC2016 # the lines as the scripts hold them
grep -qx 'bash "$root/scripts/deps.sh"' "$source_dir/scripts/start" || fail "scripts/start does not set up for building alone"
# shellcheck disable=SC2016
grep -qx 'bash "$root/scripts/deps.sh" --test' "$source_dir/scripts/test" || fail "scripts/test does not set up for the tests"

start="$(would_install)"
everything="$(would_install --test)"
echo "scripts/start would install: $start"
for p in build-essential cmake pkg-config libsdl2-dev libpng-dev libgif-dev nlohmann-json3-dev; do
    grep -qw -- "$p" <<<"$start" || fail "scripts/start would not install $p"
done
for p in libgtest-dev libbenchmark-dev clang xvfb xdotool imagemagick x11-utils desktop-file-utils appstream \
    lintian optipng; do
    ! grep -qw -- "$p" <<<"$start" || fail "scripts/start would install the test tool $p"
    grep -qw -- "$p" <<<"$everything" || fail "scripts/test would not install $p"
done
for p in $start; do
    grep -qw -- "$p" <<<"$everything" || fail "scripts/test would not install $p, which building needs"
done
# The README's list of what building needs names every package of it.
build_list="$(sed -n '/^## Installing/,/^## /p' "$source_dir/README.md")"
for p in $start; do
    grep -qw -- "$p" <<<"$build_list" || fail "the README's build list does not name $p"
done
echo "deps ok"
