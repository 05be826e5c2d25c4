#!/usr/bin/env bash
# Makes the Debian package from the build folder with cpack, extracts it
# into a scratch root and checks what it holds: the programs, the font, the
# desktop entry naming the packaged launcher (desktop-file-validate), an
# AppStream file appstreamcli accepts, icons and compressed manual pages,
# each file in md5sums; that the
# extracted launcher reaches the extracted program, which with no display
# ends with its "no display" line and status 0; and that the package
# depends on exactly the packages whose libraries the programs link; that
# its maintainer is the one DEBFULLNAME and DEBEMAIL name, else the cache
# setting; and that lintian reports nothing at error or warning level.
source "$(dirname "$0")/lib.sh"
build="$1"

maintainer_name="Pat Packager"
maintainer_email="pat.packager@example.org"
DEBFULLNAME="$maintainer_name" DEBEMAIL="$maintainer_email" \
    cpack -G DEB -B "$stage/cpack" --config "$build/CPackConfig.cmake" >"$stage/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$stage/cpack.log")"
debs=("$stage"/cpack/pixmora_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "no single package made: ${debs[*]}"
deb="${debs[0]}"
root="$stage/root"
dpkg-deb -x "$deb" "$root"

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer_name <$maintainer_email>" ] ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer), not the one DEBFULLNAME and DEBEMAIL name"
command -v lintian >/dev/null || fail "lintian is not installed (bash scripts/deps.sh --test installs it)"
status=0
lintian --fail-on error,warning --display-level '>=warning' "$deb" >"$stage/lintian" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' "$stage/lintian"; then
    fail "lintian (status $status): $(cat "$stage/lintian")"
fi
# Without DEBEMAIL the cache setting names the maintainer.
env -u DEBEMAIL -u DEBFULLNAME cpack -G DEB -B "$stage/plain" --config "$build/CPackConfig.cmake" \
    >"$stage/plain.log" 2>&1 || fail "cpack failed: $(tail -n 20 "$stage/plain.log")"
configured_maintainer="$(sed -n 's/^PIXMORA_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")"
[ "$(dpkg-deb -f "$stage"/plain/pixmora_*.deb Maintainer)" = "$configured_maintainer" ] ||
    fail "Maintainer without DEBEMAIL: $(dpkg-deb -f "$stage"/plain/pixmora_*.deb Maintainer)"

version="$(dpkg-deb -f "$deb" Version)"
configured="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ "$version" = "$configured" ] || fail "package version $version, project version $configured"
for f in bin/pixmora bin/pixmora-png bin/pixmora-start share/pixmora/VUZAZU.FNT share/pixmora/OFL.txt \
    share/man/man1/pixmora.1.gz share/man/man1/pixmora-png.1.gz share/man/man1/pixmora-start.1.gz \
    share/doc/pixmora/copyright share/doc/pixmora/changelog.gz share/applications/pixmora.desktop \
    share/metainfo/org.pixmora.pixmora.metainfo.xml share/icons/hicolor/256x256/apps/pixmora.png \
    share/icons/hicolor/16x16/apps/pixmora.png; do
    [ -e "$root/usr/$f" ] || fail "not in the package: /usr/$f"
done
desktop-file-validate "$root/usr/share/applications/pixmora.desktop"
grep -qx 'Exec=/usr/bin/pixmora-start %f' "$root/usr/share/applications/pixmora.desktop" ||
    fail "the desktop entry's Exec: $(grep '^Exec' "$root/usr/share/applications/pixmora.desktop")"
zcat "$root/usr/share/man/man1/pixmora.1.gz" | grep -qF /usr/bin/pixmora-start || fail "pixmora(1) does not name /usr/bin"
# What dpkg checks the installed files against lists every file.
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$stage/files"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums | awk '{ print $2 }' | sort >"$stage/summed"
cmp -s "$stage/files" "$stage/summed" || fail "md5sums does not list the package's files: $(diff "$stage/files" "$stage/summed")"
metainfo="$root/usr/share/metainfo/org.pixmora.pixmora.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream file has no release $version"

# The extracted launcher reaches the extracted program, with no display.
home="$stage/home"
mkdir -p "$home"
status=0
(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME HOME="$home" \
    "$root/usr/bin/pixmora-start" >"$stage/out" 2>"$stage/err") || status=$?
[ "$status" -eq 0 ] || fail "the packaged launcher ended with status $status: $(cat "$stage/err")"
grep -q '^pixmora: no display: ' "$stage/err" || fail "the packaged launcher did not reach the program: $(cat "$stage/err")"
cmp -s "$home/Pictures/PIXMORA/VUZAZU.FNT" "$root/usr/share/pixmora/VUZAZU.FNT" ||
    fail "the packaged launcher did not copy the font"

# The packages whose libraries the programs name as needed, found through
# the libraries this machine resolves them to.
needed_packages() {
    local program="$1" library path owner
    for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        path="$(ldd "$program" | awk -v l="$library" '$1 == l && $2 == "=>" { print $3 }')"
        [ -n "$path" ] || fail "$program: $library does not resolve"
        owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")" 2>/dev/null ||
            dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || true)"
        [ -n "$owner" ] || fail "$program: no package owns $path"
        echo "${owner%%:*}"
    done
}
want=""
for program in "$root"/usr/bin/*; do
    [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    want+="$(needed_packages "$program")"$'\n'
done
want="$(sort -u <<<"$want" | sed '/^$/d')"
# Depends: "a (>= 1), b | c, d"; each entry's first choice.
depends="$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' |
    sed '/^$/d' | sort -u)"
[ "$depends" = "$want" ] || fail "Depends: $(tr '\n' ' ' <<<"$depends"), but the programs link $(tr '\n' ' ' <<<"$want")"
echo "package ok: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
