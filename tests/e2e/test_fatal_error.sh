#!/usr/bin/env bash
# A load of a name that does not exist, after something was drawn, in the
# real window: the fatal-error screen stays in the window, whose title says
# where the picture was kept, for as long as no key is pressed; a key then
# ends the program with status 0, the fatal-error text on standard output
# and the picture in PIXMORA.REC, which one line on standard error names.
# A standard output whose reader is gone (pixmora | head -c 0) changes
# nothing of that but the text it could not take.
#
# Usage: test_fatal_error.sh <pixmora binary> <source dir>
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
start_display

# The text screen: row 1 ("WARNING ERROR : WARNING ERROR", 29 characters)
# shows the text's colours, the rest of the row and row 10 only the
# screen's background.
error_screen_shown() {
    local text_colours rest_colours blank_colours
    text_colours="$(rect_colours text 0 0 231 15 | wc -l)"
    rest_colours="$(rect_colours text 240 0 639 15 | wc -l)"
    blank_colours="$(rect_colours text 0 144 639 159 | wc -l)"
    [[ "$text_colours" -ge 2 && "$rest_colours" -eq 1 && "$blank_colours" -eq 1 ]] || {
        problem="row 1 shows $text_colours colours, its rest $rest_colours, row 10 $blank_colours"
        return 1
    }
}

title_says_kept() {
    local title
    title="$(xdotool getwindowname "$window" 2>/dev/null || true)"
    [ "$title" = "PIXMORA — picture kept in PIXMORA.REC" ] || {
        problem="the title is '$title'"
        return 1
    }
}

printf '%s\n' "WARNING ERROR : WARNING ERROR" "" "Error Code :  53" \
    "An unexpected error has acurred probable to do with loading or saving" \
    "a file. Check paths and restart, bad luck if you were saving." >"$work/expected.out"

# Standard output as the program gets it: a file, or a pipe whose reader
# has already gone.
broken_output=(python3 -c 'import os, sys
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.execv(sys.argv[1], sys.argv[1:])')

for output in file broken; do
    launcher=()
    [ "$output" = file ] || launcher=("${broken_output[@]}")
    start_pixmora "$output"
    pass_title

    paint 3 7 1 31
    press equal
    wait_until 10 "the foreground swatch to show colour 32" shows check_pixels 640 "503 153 32"
    paint 42 60 1 32
    paint 99 0 1 32
    park_pointer
    drawn=("3 7 31" "42 60 32" "99 0 32")
    wait_until 10 "the cells drawn" shows check_cells "${drawn[@]}"

    load_by_keys nosuch.dat

    wait_until 10 "the fatal-error screen in the window" shows error_screen_shown
    wait_until 10 "the window title to name PIXMORA.REC" title_says_kept
    same_picture "$run_dir/PIXMORA.REC" "${drawn[@]}"
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "$output: the program ended with no key pressed"
    shows error_screen_shown || fail "$output: the fatal-error screen went: $problem"

    press space
    wait_for_end 5
    [ "$status" -eq 0 ] || fail "$output: the failed load gave exit status $status"
    if [ "$output" = file ]; then
        cmp -s "$work/expected.out" "$work/file.out" ||
            fail "standard output is not the fatal-error text: $(diff "$work/expected.out" "$work/file.out" | cat -A | paste -sd ' ' -)"
    fi
    [ "$(cat "$work/$output.err")" = "PIXMORA: picture kept in PIXMORA.REC" ] ||
        fail "$output: standard error: $(cat -A "$work/$output.err" | paste -sd ' ' -)"
    folder_holds PIXMORA.REC VUZAZU.FNT
done

echo "PASS"
