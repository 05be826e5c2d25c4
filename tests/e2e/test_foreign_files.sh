#!/usr/bin/env bash
# The real program with files it did not make and places it may not write:
# files that only look like its temporary files survive a start and a save
# beside them, while what a killed save of its own left goes at the start;
# the editor starts, and keeps its picture on SIGTERM, in a read-only bind
# mount (where the test may mount one) and in a folder whose font and
# files the user may not write.
#
# Usage: test_foreign_files.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# A process id that is no longer running.
sh -c 'exit 0' &
dead=$!
wait "$dead" || true

# --- Files that only look like temporary files --------------------------------
mkdir "$work/lookalike"
cp "$source_dir/data/VUZAZU.FNT" "$work/lookalike/"
lookalikes=(".NEW.DAT.$dead.0.tmp" ".report.2024.3.tmp" ".x.1.1.tmp")
for name in "${lookalikes[@]}"; do
    echo "data of $name" >"$work/lookalike/$name"
done
echo "left by a killed save" >"$work/lookalike/.NEW.DAT.pixmora.$dead.0123456789abcdef.tmp"
start_pixmora lookalike "$work/lookalike"
pass_title
paint 4 5 1 31
press ctrl+s
wait_until 10 "the save prompt" shows rect_has 640 263 355 270 368 36
type_text new.dat
press Return
wait_until 10 "NEW.DAT to be saved" test -f "$run_dir/NEW.DAT"
same_picture "$run_dir/NEW.DAT" "4 5 31"
for name in "${lookalikes[@]}"; do
    [ "$(cat "$run_dir/$name")" = "data of $name" ] || fail "$name was changed or removed"
done
[ ! -e "$run_dir/.NEW.DAT.pixmora.$dead.0123456789abcdef.tmp" ] ||
    fail "what a killed save left is still there after the start and a save"
end_by_sigterm

# Paints a cell, ends the program with SIGTERM and checks that the picture
# went to the state folder.
paint_and_keep() { # state folder
    pass_title
    paint 7 8 1 31
    park_pointer
    end_by_sigterm "$run_name"
    [ "$(cat "$work/$run_name.err")" = "PIXMORA: picture kept in $1/pixmora/PIXMORA.REC" ] ||
        fail "$run_name: standard error: $(cat -A "$work/$run_name.err" | paste -sd ' ' -)"
    same_picture "$1/pixmora/PIXMORA.REC" "7 8 31"
}

# --- A read-only bind mount ----------------------------------------------------
mkdir -p "$work/source" "$work/mounted" "$work/state-mount"
cp "$source_dir/data/VUZAZU.FNT" "$work/source/"
mounted=""
unmount() { [ -z "$mounted" ] || umount "$work/mounted" 2>/dev/null || true; }
trap 'unmount; e2e_cleanup' EXIT
if mount --bind "$work/source" "$work/mounted" 2>"$work/mount.err"; then
    mounted=yes
    if mount -o remount,bind,ro "$work/mounted" 2>>"$work/mount.err"; then
        launcher=(env XDG_STATE_HOME="$work/state-mount")
        start_pixmora mount "$work/mounted"
        paint_and_keep "$work/state-mount"
        launcher=()
    else
        echo "skipped the read-only bind mount: $(cat "$work/mount.err")"
    fi
    unmount
    mounted=""
else
    echo "skipped the read-only bind mount: $(cat "$work/mount.err")"
fi

# --- A folder the user may not write --------------------------------------------
# As root the program runs as nobody, in a folder of root's whose font
# nobody may write; otherwise the folder and the font are made read-only.
state="$work/state"
mkdir -p "$work/readonly" "$state"
cp "$source_dir/data/VUZAZU.FNT" "$work/readonly/"
chmod 444 "$work/readonly/VUZAZU.FNT"
launch_with_state "$state"
chmod 555 "$work/readonly"
start_pixmora readonly "$work/readonly"
paint_and_keep "$state"
chmod 755 "$work/readonly"
folder_holds VUZAZU.FNT

echo "PASS"
