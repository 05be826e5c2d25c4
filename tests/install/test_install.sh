#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that everything lands
# in its standard place, that the desktop entry is valid, and that the
# launcher starts the editor in a fresh picture folder with the font in it.
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
# The launcher names the files where the configured prefix puts them.
prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
DESTDIR="$stage" cmake --install "$build" >/dev/null

root="$stage$prefix"
for f in bin/pixmora bin/pixmora-png bin/pixmora-start share/pixmora/VUZAZU.FNT share/pixmora/OFL.txt \
    share/man/man1/pixmora.1 share/man/man1/pixmora-png.1 share/applications/pixmora.desktop \
    share/icons/hicolor/64x64/apps/pixmora.png; do
    [ -e "$root/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[[ -x "$root/bin/pixmora" && -x "$root/bin/pixmora-start" ]] || { echo "programs not executable"; exit 1; }
[ "$(stat -c %s "$root/share/pixmora/VUZAZU.FNT")" -eq 4098 ] || { echo "font file is not 4098 bytes"; exit 1; }
desktop-file-validate "$root/share/applications/pixmora.desktop"
grep -q '^Exec=pixmora-start$' "$root/share/applications/pixmora.desktop"
grep -q "$prefix/share/pixmora/VUZAZU.FNT" "$root/bin/pixmora-start"
if command -v man >/dev/null; then
    for page in pixmora pixmora-png; do
        man -l "$root/share/man/man1/$page.1" >/dev/null 2>&1 || { echo "$page(1) does not format"; exit 1; }
    done
fi

# The launcher, pointed at the staged files: a new folder gets a writable
# copy of the font, and the editor is started inside it.
sed -e "s|$prefix/share/pixmora/VUZAZU.FNT|$root/share/pixmora/VUZAZU.FNT|" \
    -e "s|$prefix/bin/pixmora|/bin/pwd|" "$root/bin/pixmora-start" >"$stage/launcher"
folder="$stage/My Pictures"
started_in="$(sh "$stage/launcher" "$folder")"
[ "$started_in" = "$folder" ] || { echo "editor started in '$started_in', not '$folder'"; exit 1; }
cmp -s "$folder/VUZAZU.FNT" "$root/share/pixmora/VUZAZU.FNT" || { echo "font not copied"; exit 1; }
[ -w "$folder/VUZAZU.FNT" ] || { echo "copied font is read-only"; exit 1; }
echo "install ok"
