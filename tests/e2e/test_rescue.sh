#!/usr/bin/env bash
# Where a picture is kept when the program is ended from outside: a rescue
# never replaces an earlier one (two runs in one folder leave PIXMORA.REC
# and PIXMORA.R01, each with its own picture), and a current folder that
# cannot take it sends it to the state folder, named with its full path.
#
# Usage: test_rescue.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# Paints the cells given in colour 31 and ends the program with SIGTERM.
paint_and_end() { # "c r"...
    pass_title
    local cell c r drawn=()
    for cell in "$@"; do
        read -r c r <<<"$cell"
        paint "$c" "$r" 1 31
        drawn+=("$c $r 31")
    done
    park_pointer
    wait_until 10 "the cells drawn" shows check_cells "${drawn[@]}"
    end_by_sigterm "$run_name"
}

# Two runs in one folder.
start_pixmora first
paint_and_end "1 2"
start_pixmora second "$work/first"
paint_and_end "3 4" "5 6"
[ "$(cat "$work/second.err")" = "PIXMORA: picture kept in PIXMORA.R01" ] ||
    fail "second run: standard error: $(cat -A "$work/second.err" | paste -sd ' ' -)"
same_picture "$run_dir/PIXMORA.REC" "1 2 31"
same_picture "$run_dir/PIXMORA.R01" "3 4 31" "5 6 31"
folder_holds PIXMORA.R01 PIXMORA.REC VUZAZU.FNT

# A current folder the program may not write in, as nobody where the test
# runs as root, whose font nobody may then write too.
state="$work/state"
mkdir -p "$work/readonly" "$state"
cp "$source_dir/data/VUZAZU.FNT" "$work/readonly/"
launch_with_state "$state"
chmod 555 "$work/readonly"
start_pixmora readonly "$work/readonly"
paint_and_end "7 8"
chmod 755 "$work/readonly"
[ "$(cat "$work/readonly.err")" = "PIXMORA: picture kept in $state/pixmora/PIXMORA.REC" ] ||
    fail "read-only folder: standard error: $(cat -A "$work/readonly.err" | paste -sd ' ' -)"
same_picture "$state/pixmora/PIXMORA.REC" "7 8 31"
folder_holds VUZAZU.FNT

echo "PASS"
