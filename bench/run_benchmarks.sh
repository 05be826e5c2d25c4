#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints one table of figures with the
# goals beside them: the simulated machine's costs from Google Benchmark,
# and, where an X display or Xvfb is at hand, the real program in a real
# window and the SDL host's present. The table also goes to bench/latest.md.
#
# Usage: bench/run_benchmarks.sh [OUTPUT.md]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/bench/latest.md}"
build="$root/build-bench"
bash "$root/scripts/deps.sh" --test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPIXMORA_TESTS=OFF -DPIXMORA_BENCH=ON \
    -DPIXMORA_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target pixmora_bench pixmora >/dev/null
cmake --build "$build" -j "$(nproc)" --target pixmora_bench_sdl pixmora-frame-watch \
    pixmora-waiting-window >/dev/null 2>&1 || true

work="$(mktemp -d)"
xvfb_pids=()
cleanup() {
    for pid in "${xvfb_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an Xvfb with a screen of the given size and leaves its display
# name in started_display once it is ready (empty when it does not come up).
# Not to be called in a subshell, so that cleanup knows the server.
start_xvfb() { # SIZE NAME
    # Xvfb writes its display number to the file once it is ready; without
    # -noreset it starts itself again whenever its last client leaves and
    # refuses clients meanwhile.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/$2" >/dev/null 2>&1 &
    xvfb_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/$2" ] && break
        sleep 0.05
    done
    started_display=""
    [ -s "$work/$2" ] && started_display=":$(head -n 1 "$work/$2")"
    return 0
}

echo "Running the simulated-machine benchmarks..." >&2
"$build/bench/pixmora_bench" --benchmark_format=json --benchmark_min_time=0.5 \
    >"$work/sim.json" 2>/dev/null

# A display for the real window: the one there is, else an Xvfb of our own.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    start_xvfb 1920x1080 display
    [ -n "$started_display" ] && export DISPLAY="$started_display"
fi
if [ -n "${DISPLAY:-}" ] && [ -x "$build/pixmora" ]; then
    if [ -x "$build/bench/pixmora-frame-watch" ]; then
        echo "Measuring the real program in a window..." >&2
        python3 "$root/bench/measure_window.py" "$build/pixmora" \
            "$build/bench/pixmora-frame-watch" "$root/data/VUZAZU.FNT" 5 \
            "$build/bench/pixmora-waiting-window" \
            >"$work/window.json" || rm -f "$work/window.json"
    fi
    if [ -x "$build/bench/pixmora_bench_sdl" ]; then
        echo "Running the SDL host benchmarks..." >&2
        "$build/bench/pixmora_bench_sdl" --benchmark_format=json \
            --benchmark_filter='FullPresent|OneCellPresent|BareUpdate|Convert' \
            >"$work/sdl.json" 2>/dev/null || rm -f "$work/sdl.json"
        # The same at scale 1: a desktop too small for 1280x960 gives a
        # 640x480 window.
        started_display=""
        command -v Xvfb >/dev/null && start_xvfb 800x600 display1
        if [ -n "$started_display" ]; then
            DISPLAY="$started_display" "$build/bench/pixmora_bench_sdl" \
                --benchmark_format=json --benchmark_filter='FullPresent|OneCellPresent|BareUpdate|Convert' \
                >"$work/sdl1.json" 2>/dev/null || rm -f "$work/sdl1.json"
        fi
    fi
fi

python3 - "$work" "$out" <<'EOF'
import json, os, platform, subprocess, sys, time

work, out = sys.argv[1], sys.argv[2]

def load(name):
    path = os.path.join(work, name)
    return json.load(open(path)) if os.path.exists(path) else None

def runs(data):
    # By the function's name, without arguments such as "/min_time:1.000".
    return {b["name"].split("/")[0]: b for b in (data or {}).get("benchmarks", [])}

def per_item_us(b, items):
    # Google Benchmark reports real_time in its time_unit.
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale / items

def fmt_time(us):
    if us >= 1000:
        return f"{us / 1000:.2f} ms"
    if us >= 1:
        return f"{us:.2f} µs"
    return f"{us * 1000:.1f} ns"

rows = []
def row(what, figure, goal, met):
    rows.append((what, figure, goal, "–" if met is None else "yes" if met else "**no**"))

sim = runs(load("sim.json"))
def goal_text(us):
    return "≤ " + fmt_time(us).replace(".00 ", " ")

def sim_row(name, what, items, goal_us):
    b = sim.get(name)
    if b:
        us = per_item_us(b, items)
        if goal_us is None:
            row(what, fmt_time(us), "–", None)
        else:
            row(what, fmt_time(us), goal_text(goal_us), us <= goal_us)

sim_row("BM_MainLoopPassIdle", "Main-loop pass, idle editor (sim)", 1, None)
sim_row("BM_MainLoopPassPainting", "Main-loop pass, painting a cell (sim)", 1, None)
sim_row("BM_FillBoxWholeScreen", "fill_box, whole 640x480 screen (sim)", 1, None)
sim_row("BM_DrawTextPerCharacter", "draw_text, per character (sim)", 80, None)
sim_row("BM_PreviewPaintBack", "Preview paint-back, 7500 pixels and 7500 progress texts (sim)", 1,
        10000.0)
sim_row("BM_SavePicture", "Save a whole picture (sim, memory file system)", 1, 1000.0)
sim_row("BM_LoadPicture", "Load a whole picture (sim, memory file system)", 1, 1000.0)
# Frames: a file of 64 of them costs at most 64 times one.
for one, many, what in (("BM_DecodePicture", "BM_DecodePictureFrames64", "Read"),
                        ("BM_EncodePicture", "BM_EncodePictureFrames64", "Write")):
    if one in sim and many in sim:
        one_us = per_item_us(sim[one], 1)
        many_us = per_item_us(sim[many], 1)
        row(f"{what} a picture file in memory, one frame (codec)", fmt_time(one_us), "–", None)
        row(f"{what} a picture file in memory, 64 frames (codec)", fmt_time(many_us),
            f"≤ 64 × one frame ({fmt_time(64 * one_us)})", many_us <= 64 * one_us)
sim_row("BM_FrameSwitch", "Frame switch: \".\" and the pass that shows the next frame in both "
        "views, every pixel different (sim)", 1, 1000.0)
# The editor's own save and load of 64 frames: at most 64 times one frame.
for one, many, what in (("BM_SavePicture", "BM_SavePicture64Frames", "Save"),
                        ("BM_LoadPicture", "BM_LoadPicture64Frames", "Load")):
    if one in sim and many in sim:
        one_us = per_item_us(sim[one], 1)
        many_us = per_item_us(sim[many], 1)
        row(f"{what} a file of 64 frames (sim, memory file system)", fmt_time(many_us),
            f"≤ 64 × one frame ({fmt_time(64 * one_us)})", many_us <= 64 * one_us)
sim_row("BM_PngRefusedTextChunkClaiming2GB",
        "pixmora-png refuses a 113-byte PNG whose text chunk claims 2 GB", 1, 1000.0)
sim_row("BM_PngRefusedZerosAsImageData",
        "pixmora-png refuses 64 MB of zeros as a 100x75 image's data", 1, 1000.0)
sim_row("BM_Sheet64Frames",
        "pixmora-png sheet of 64 pictures with its JSON (from the files, memory file system)", 1,
        50000.0)
sim_row("BM_Gif64Frames", "pixmora-png gif of 64 pictures (memory file system)", 1, 50000.0)
sim_row("BM_Gif64FramesScale4", "pixmora-png gif of 64 pictures, 4 times enlarged", 1, None)
sim_row("BM_ImportPalette", "pixmora-png import --palette, 100x75 PNG of 7500 colours", 1, 5000.0)
sim_row("BM_UnsheetNearestOneFrameOfAWideSheet",
        "pixmora-png unsheet --nearest, one 10x10 frame of a 16384x4096 sheet in one colour", 1,
        1000000.0)
sim_row("BM_ImportPaletteDithered", "pixmora-png import --palette --dither, the same PNG", 1,
        5000.0)
sim_row("BM_UndoFullPictureChange", "Undo of a change of every pixel (sim)", 1, 1000.0)
sim_row("BM_UndoOneCellStroke", "Undo of a one-cell stroke (sim)", 1, 1000.0)
sim_row("BM_FillWholePicture", "Fill of the whole picture (sim)", 1, 1000.0)
sim_row("BM_RubberBandLineStep", "Rubber-band step of a full-width line (sim)", 1, 100.0)
sim_row("BM_RubberBandFilledEllipseStep",
        "Rubber-band step of a full-picture filled ellipse (sim)", 1, 100.0)
sim_row("BM_FlipWholePicture", "Flip of the whole picture, every pixel changed (sim)", 1, 100.0)
sim_row("BM_TurnWholePicture", "Quarter turn of the whole picture (sim)", 1, 100.0)
sim_row("BM_ZoomStep256", "Zoom step of a 256x256 PNG picture, 1 to 2 and back (sim)", 1, 2000.0)
sim_row("BM_ScrollStep256", "Scroll step of a 256x256 PNG picture at zoom 4 (sim)", 1, 2000.0)
sim_row("BM_LoadPng256", "Load a 256x256 PNG picture (sim, memory file system)", 1, 5000.0)
sim_row("BM_SavePng256", "Save a 256x256 PNG picture (sim, memory file system)", 1, 5000.0)
sim_row("BM_FloatingPieceStepVaried",
        "Drag step of a full-picture floating piece, every pixel changed (sim)", 1, 100.0)
sim_row("BM_FloatingPieceStepSprite",
        "Drag step of a full-picture floating piece, a drawn sprite (sim)", 1, 100.0)
sim_row("BM_StrokeStepSize8", "Stroke step of a size-8 brush (sim)", 1, 100.0)
sim_row("BM_StrokeStepSize8Mirrored", "Stroke step of a size-8 brush, both mirror axes on (sim)", 1,
        100.0)
sim_row("BM_MirroredFillWholePicture", "Fill of the whole picture, both mirror axes on (sim)", 1,
        1000.0)

window = load("window.json")
if window:
    row("Start-up to the first title frame (window, from the spawn)", f"{window['title_ms']:.1f} ms",
        "≤ 40 ms", window["title_ms"] <= 40)
    row("Key on the title to the first editor frame (window)", f"{window['editor_ms']:.1f} ms",
        "–", None)
    if "click_ms" in window:
        for key, what in (("click", "the pointer already on the cell"),
                          ("move_click", "the pointer moved onto it as the button went down")):
            median, slowest = window[f"{key}_ms"], window[f"{key}_ms_max"]
            row(f"Click in the zoom box to its painted pixel, {what} (window, median of "
                f"{window['clicks']})", f"{median:.1f} ms (slowest {slowest:.1f} ms)", "≤ 2 ms",
                median <= 2)
    if "play_frames" in window:
        worst, duration = window["play_worst_ms"], window["play_duration_ms"]
        row(f"Play of {window['play_frames']} frames of {duration} ms: each frame shown beside "
            f"its due time (window)",
            f"worst {worst:.2f} ms off, {window['play_interval_ms']:.2f} ms a frame, the last "
            f"{window['play_drift_ms']:+.2f} ms", "≤ 2 ms a frame", worst <= 2)
    cpu = window["idle_cpu_percent"]
    fine = window["idle_cpu_percent_schedstat"]
    row(f"CPU idle in the editor over {window['idle_seconds']:.0f} s (window)",
        f"{cpu:.2f} % of one core (schedstat {fine:.3f} %)", "≤ 0.1 %", cpu <= 0.1 and fine <= 0.1)
    row(f"Wake-ups per second idle in the editor over {window['idle_seconds']:.0f} s (window)",
        f"{window['idle_wake_ups_per_s']:.2f}", "0", window["idle_wake_ups_per_s"] < 0.05)
    if "peer_idle_cpu_percent" in window:
        # Over the same seconds: the editor is meant to be indistinguishable
        # from a program blocked in SDL_WaitEvent.
        peer_fine = window["peer_idle_cpu_percent_schedstat"]
        row("CPU idle beside it: an SDL window blocked in SDL_WaitEvent",
            f"{window['peer_idle_cpu_percent']:.2f} % (schedstat {peer_fine:.3f} %), "
            f"{window['peer_wake_ups_per_s']:.2f} wake-ups/s",
            "editor ≤ it + 0.01 %", fine <= peer_fine + 0.01)
    row("Resident memory in the editor (window, VmRSS)", f"{window['rss_mb']:.1f} MB", "≤ 16 MB",
        window["rss_mb"] <= 16)

for data in (load("sdl1.json"), load("sdl.json")):
    sdl = runs(data)
    def measured(name):
        b = sdl.get(name)
        return b if b and not b.get("error_occurred") else None
    bare = measured("BM_BareUpdate")
    bare_us = per_item_us(bare, 1) if bare else None
    fresh = measured("BM_BareUpdateFreshPixels")
    fresh_us = per_item_us(fresh, 1) if fresh else None
    for name, what, goal_us, against_bare in (
            ("BM_BareUpdate", "Bare window update, whole window, nothing converted (SDL)", None,
             False),
            ("BM_BareUpdateFreshPixels",
             "Bare window update of freshly written pixels, whole window (SDL)", None, False),
            ("BM_FullPresentUnchanged",
             "Full present, whole screen marked, nothing different (SDL)", 350.0, True),
            ("BM_FullPresent", "Full present, every pixel changed (SDL)", 350.0, True),
            ("BM_FullPresent320x200", "Full present, every pixel of 320x200 changed (SDL)", None,
             False),
            ("BM_OneCellPresent", "One-cell present (SDL)", 100.0, False),
            ("BM_FullPresentCellGrid",
             "Full present with the cell grid, every pixel changed (SDL)", None, False),
            ("BM_FullPresentZoomCells",
             "Full present, every cell of the zoom box and every other pixel changed (SDL)", None,
             False),
            ("BM_FullPresentZoomCellsOnionSkin",
             "The same with the onion skin of two frames over every cell (SDL)", None, False),
            ("BM_OneCellPresentCellGrid", "One-cell present with the cell grid (SDL)", 100.0,
             False),
            ("BM_FullPresentPicture256AtZoom1",
             "Full present of a 256x256 PNG picture at zoom 1, every pixel changed (SDL)",
             "full", False),
            ("BM_FullPresentPicture16AtZoom16",
             "Full present of a 16x16 PNG picture at zoom 16, every pixel changed (SDL)",
             "full", False)):
        b = measured(name)
        if not b:
            continue
        us = per_item_us(b, 1)
        size = f", {int(b['window_w'])}x{int(b['window_h'])} window" if "window_w" in b else ""
        label = what.replace(")", size + ")")
        if against_bare and bare_us and b.get("window_w", 0) > 640:
            # Beyond scale 1 the goal is the bare update of the same run.
            beside_fresh = f", {us / fresh_us:.2f}× the fresh one" if fresh_us else ""
            row(label, f"{fmt_time(us)} ({us / bare_us:.2f}× the bare update{beside_fresh})",
                "≤ 1.5× bare", us <= 1.5 * bare_us)
        elif goal_us == "full":
            # Within 1.5 times the full present of the same run.
            full = measured("BM_FullPresent")
            full_us = per_item_us(full, 1) if full else None
            if full_us:
                row(label, f"{fmt_time(us)} ({us / full_us:.2f}× the full present)",
                    "≤ 1.5× full present", us <= 1.5 * full_us)
            else:
                row(label, fmt_time(us), "≤ 1.5× full present", None)
        elif goal_us is None:
            row(label, fmt_time(us), "–", None)
        else:
            row(label, fmt_time(us), goal_text(goal_us), us <= goal_us)
    plain, onion = measured("BM_FullPresentZoomCells"), measured("BM_FullPresentZoomCellsOnionSkin")
    if plain and onion:
        ratio = per_item_us(onion, 1) / per_item_us(plain, 1)
        size = f", {int(onion['window_w'])}x{int(onion['window_h'])} window" \
            if "window_w" in onion else ""
        row(f"Full present with the onion skin beside one without (SDL{size})", f"{ratio:.2f}×",
            "≤ 1.5×", ratio <= 1.5)
conversion = runs(load("sdl.json")).get("BM_ConvertEveryPixel1280x960")
if conversion and not conversion.get("error_occurred"):
    row("Conversion alone, every pixel changed, into memory of a 1280x960 window",
        fmt_time(per_item_us(conversion, 1)), "–", None)

def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"

lines = [
    f"Run of {time.strftime('%Y-%m-%d')}. "
    f"Machine: nproc {subprocess.run(['nproc'], capture_output=True, text=True).stdout.strip()}, "
    f"{cpu_model()}, Linux {platform.release()}",
    "",
    "| Figure | Measured | Goal | Met |",
    "|---|---|---|---|",
] + [f"| {a} | {b} | {c} | {d} |" for a, b, c, d in rows]
if not window:
    lines += ["", "The window figures were not measured (no X display or Xvfb, or the run failed)."]
text = "\n".join(lines) + "\n"
sys.stdout.write(text)
open(out, "w").write(text)
EOF
