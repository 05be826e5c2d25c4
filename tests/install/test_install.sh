#!/usr/bin/env bash
# Installs the build under a prefix other than the configured one and
# checks that everything lands in its standard place, that the desktop
# entry is valid, that the manual page names the files where this install
# put them, that the installed launcher reaches the installed program (which,
# with no display, ends with its "no display" line and status 0), and that
# the launcher's default folder is PIXMORA in the desktop's pictures folder,
# that it starts a file it is given in the file's folder, and that it copies
# the shipped font into a folder whose font is missing or short.
source "$(dirname "$0")/lib.sh"
build="$1"

configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
root="$stage/elsewhere"
[ "$root" != "$configured" ] || fail "the scratch prefix is the configured one"
cmake --install "$build" --prefix "$root" >/dev/null

for f in bin/pixmora bin/pixmora-png bin/pixmora-start share/pixmora/VUZAZU.FNT share/pixmora/OFL.txt \
    share/pixmora/LICENSE share/man/man1/pixmora.1 share/man/man1/pixmora-png.1 \
    share/man/man1/pixmora-start.1 share/applications/pixmora.desktop; do
    [ -e "$root/$f" ] || fail "missing after install: $f"
done
[[ -x "$root/bin/pixmora" && -x "$root/bin/pixmora-start" ]] || fail "programs not executable"
[ "$(stat -c %s "$root/share/pixmora/VUZAZU.FNT")" -eq 4098 ] || fail "font file is not 4098 bytes"
desktop-file-validate "$root/share/applications/pixmora.desktop"
grep -qxF "Exec=$root/bin/pixmora-start %f" "$root/share/applications/pixmora.desktop" ||
    fail "desktop entry's Exec: $(grep '^Exec' "$root/share/applications/pixmora.desktop")"
grep -q '^Icon=pixmora$' "$root/share/applications/pixmora.desktop" || fail "desktop entry's Icon"

# The icon in every size of the hicolor theme, each a PNG of that size.
for size in 16 32 48 64 128 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/pixmora.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    read -r width height <<<"$(od -An -j 16 -N 8 -tu1 "$icon" |
        awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8}')"
    [[ "$width" = "$size" && "$height" = "$size" ]] || fail "the ${size}x${size} icon is ${width}x${height}"
done

# The manual page names the installed files under this prefix, none under
# the configured one.
page="$root/share/man/man1/pixmora.1"
for f in "$root/share/pixmora/VUZAZU.FNT" "$root/share/pixmora/OFL.txt" "$root/bin/pixmora-start"; do
    grep -qF "$f" "$page" || fail "pixmora(1) does not name $f"
done
! grep -qF "$configured/" "$page" || fail "pixmora(1) names the configured prefix $configured"
! grep -q '@' "$page" || fail "pixmora(1) has an unfilled placeholder: $(grep '@' "$page")"
if command -v man >/dev/null; then
    for p in pixmora pixmora-png; do
        man -l "$root/share/man/man1/$p.1" >/dev/null 2>&1 || fail "$p(1) does not format"
    done
fi
! grep -qF "$configured/" "$root/bin/pixmora-start" || fail "the launcher names the configured prefix"

# No display: the launcher, started from anywhere and through a link too,
# reaches the installed program, which says so and ends with status 0.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME HOME="$stage/home")
mkdir -p "$stage/home" "$stage/links"
ln -s "$root/bin/pixmora-start" "$stage/links/pixmora-start"
for launcher in "$root/bin/pixmora-start" "$stage/links/pixmora-start"; do
    folder="$stage/My Pictures"
    rm -rf "$folder"
    status=0
    (cd / && "${no_display[@]}" "$launcher" "$folder" >"$stage/out" 2>"$stage/err") || status=$?
    [ "$status" -eq 0 ] || fail "$launcher ended with status $status: $(cat "$stage/err")"
    grep -q '^pixmora: no display: ' "$stage/err" || fail "$launcher did not reach the program: $(cat "$stage/err")"
    cmp -s "$folder/VUZAZU.FNT" "$root/share/pixmora/VUZAZU.FNT" || fail "font not copied by $launcher"
    [ -w "$folder/VUZAZU.FNT" ] || fail "the font copied by $launcher is read-only"
done

# A prefix with characters the desktop entry's Exec key reserves: the
# launcher's path is quoted and escaped there.
odd="$stage/odd \$dir's \"100%\""
cmake --install "$build" --prefix "$odd" >/dev/null
desktop-file-validate "$odd/share/applications/pixmora.desktop"
# shellcheck disable=SC2016 # the entry's own escapes
want='Exec="'"$stage"'/odd \\$dir'"'"'s \\"100%%\\"/bin/pixmora-start" %f'
grep -qxF "$want" "$odd/share/applications/pixmora.desktop" ||
    fail "Exec in an odd prefix: $(grep '^Exec' "$odd/share/applications/pixmora.desktop"), not $want"

# The folder the launcher starts the program in, with the program swapped
# for one that prints where it runs and what it is given.
fake="$stage/fake"
cp -a "$root" "$fake"
# shellcheck disable=SC2016 # the fake's own variable
printf '#!/bin/sh\npwd\nfor a; do echo "argument $a"; done\n' >"$fake/bin/pixmora"
# An xdg-user-dir that knows nothing, for the launcher to read the file itself.
mkdir -p "$stage/stub"
printf '#!/bin/sh\nexit 1\n' >"$stage/stub/xdg-user-dir"
chmod +x "$stage/stub/xdg-user-dir"
home="$stage/home"
started_in() { # user-dirs line ("" for no file), PATH
    rm -rf "$home/.config"
    if [ -n "$1" ]; then
        mkdir -p "$home/.config"
        # shellcheck disable=SC2016 # the file holds $HOME as it stands
        printf '# written by the test\nXDG_DESKTOP_DIR="$HOME/Desktop"\n%s\n' "$1" >"$home/.config/user-dirs.dirs"
    fi
    (cd / && env -u XDG_CONFIG_HOME HOME="$home" PATH="$2" sh "$fake/bin/pixmora-start")
}
cases=(
    "XDG_PICTURES_DIR=\"\$HOME/Bilder\"|$stage/stub:$PATH|$home/Bilder/PIXMORA"
    "XDG_PICTURES_DIR=\"$stage/Shared pictures\"|$stage/stub:$PATH|$stage/Shared pictures/PIXMORA"
    "XDG_PICTURES_DIR=\"\$HOME/\"|$stage/stub:$PATH|$home/Pictures/PIXMORA"
    "|$stage/stub:$PATH|$home/Pictures/PIXMORA"
)
if command -v xdg-user-dir >/dev/null; then
    cases+=("XDG_PICTURES_DIR=\"\$HOME/Bilder\"|$PATH|$home/Bilder/PIXMORA" "|$PATH|$home/Pictures/PIXMORA")
fi
for c in "${cases[@]}"; do
    IFS='|' read -r line path want <<<"$c"
    got="$(started_in "$line" "$path")"
    [ "$got" = "$want" ] || fail "with user-dirs '$line' (PATH $path) the editor started in '$got', not '$want'"
done
# A file given, as a file manager passes it, starts the program in its
# folder with its name; a folder, existing or not, is the folder to work in.
pictures="$stage/From a file manager"
mkdir -p "$pictures/sub"
: >"$pictures/ship-1.dat"
got="$(cd / && env HOME="$home" sh "$fake/bin/pixmora-start" "$pictures/ship-1.dat")"
[ "$got" = "$(printf '%s\nargument --\nargument ship-1.dat' "$pictures")" ] || fail "started for a file: $got"
got="$(cd "$pictures" && env HOME="$home" sh "$fake/bin/pixmora-start" ship-1.dat)"
[ "$got" = "$(printf '%s\nargument --\nargument ship-1.dat' "$pictures")" ] || fail "started for ./ship-1.dat: $got"
for folder in "$pictures/sub" "$pictures/new folder"; do
    got="$(cd / && env HOME="$home" sh "$fake/bin/pixmora-start" "$folder")"
    [ "$got" = "$folder" ] || fail "started for the folder $folder: $got"
done
got="$(cd / && env HOME="$home" sh "$fake/bin/pixmora-start" --version)"
[ "$got" = "$(printf '%s\nargument --version' /)" ] || fail "an option is not the program's: $got"
status=0
(cd / && env HOME="$home" sh "$fake/bin/pixmora-start" a b 2>"$stage/err") || status=$?
[ "$status" -eq 2 ] || fail "two arguments: status $status"
grep -q '^Usage: pixmora-start' "$stage/err" || fail "two arguments: no usage: $(cat "$stage/err")"

# The font: copied in when VUZAZU.FNT is missing, empty or shorter than a
# whole font image (4098 bytes), never over a whole one.
shipped="$fake/share/pixmora/VUZAZU.FNT"
fonts="$stage/fonts"
own_font="$stage/own.fnt"
head -c 4098 /dev/urandom >"$own_font"
cases=("missing||copied" "empty|0|copied" "short|4097|copied" "whole|4098|kept" "longer|5000|kept")
for c in "${cases[@]}"; do
    IFS='|' read -r what bytes outcome <<<"$c"
    rm -rf "$fonts"
    mkdir -p "$fonts"
    if [ -n "$bytes" ]; then
        head -c "$bytes" /dev/urandom >"$fonts/VUZAZU.FNT"
        [ "$bytes" -lt 4098 ] || cp "$own_font" "$fonts/VUZAZU.FNT"
        [ "$bytes" -le 4098 ] || head -c $((bytes - 4098)) /dev/zero >>"$fonts/VUZAZU.FNT"
    fi
    rm -f "$stage/before"
    [ ! -e "$fonts/VUZAZU.FNT" ] || cp "$fonts/VUZAZU.FNT" "$stage/before"
    (cd / && env HOME="$home" sh "$fake/bin/pixmora-start" "$fonts" >/dev/null) || fail "$what font: launcher failed"
    case "$outcome" in
    copied) cmp -s "$fonts/VUZAZU.FNT" "$shipped" || fail "$what font: the shipped one not copied in" ;;
    kept) cmp -s "$fonts/VUZAZU.FNT" "$stage/before" || fail "$what font: replaced" ;;
    esac
    [ "$(find "$fonts" -mindepth 1 | wc -l)" -eq 1 ] || fail "$what font: more than the font left: $(ls -A "$fonts")"
done
echo "install ok"
