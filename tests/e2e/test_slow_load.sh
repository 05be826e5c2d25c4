#!/usr/bin/env bash
# A load from a pipe that is fed a few hundred values and then nothing: the
# window goes on showing the picture building up and the progress line,
# and SIGTERM still ends the program within a second, with the picture
# from before the load kept in PIXMORA.REC.
#
# Usage: test_slow_load.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display
start_pixmora fifo
pass_title
paint 50 40 1 31
park_pointer
wait_until 10 "the cell drawn" shows check_cells "50 40 31"

mkfifo "$run_dir/SLOW"
load_by_keys slow
# Four columns and ten values of the fifth, in colour 14; the pipe stays
# open, so the rest never comes.
exec 4<>"$run_dir/SLOW"
for _ in $(seq 310); do printf ' 14 \r\n'; done >&4

# "Percent Loaded :  3%" in colour 31 on the progress line, and the cells
# read so far, with the one after them as it was.
wait_until 10 "the progress line" shows rect_has 640 25 362 180 371 31
wait_until 10 "the cells read so far" shows check_cells "0 0 14" "3 74 14" "4 9 14" "4 10 0" "50 40 31"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended while the load waited"

started_ns=$(date +%s%N)
kill -TERM "$pid"
wait_for_end 5
took_ms=$((($(date +%s%N) - started_ns) / 1000000))
exec 4>&-
[ "$status" -eq 0 ] || fail "SIGTERM gave exit status $status"
[ "$took_ms" -lt $((1000 * time_factor)) ] || fail "SIGTERM took $took_ms ms to end the program"
same_picture "$run_dir/PIXMORA.REC" "50 40 31"
[ "$(cat "$work/fifo.err")" = "PIXMORA: picture kept in PIXMORA.REC" ] ||
    fail "standard error: $(cat -A "$work/fifo.err" | paste -sd ' ' -)"

echo "PASS"
