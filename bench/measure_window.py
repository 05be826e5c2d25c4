#!/usr/bin/env python3
"""Figures of the real program in a real window (run on an X display, Xvfb
will do): start-up to the first title frame, a key to the first editor
frame, a click in the zoom box to its painted pixel (with the pointer
already on the cell, and with the pointer's move onto it in the same
instant), the CPU it takes while idle in the editor (utime + stime from
/proc/PID/stat, in clock ticks, and the threads' nanoseconds on a CPU from
/proc/PID/task/*/schedstat), how often it wakes up while idle (the
threads' context switches from /proc/PID/task/*/status), and its resident
memory (VmRSS). Given a WAITING_WINDOW program (an SDL window that only
blocks in SDL_WaitEvent), its idle CPU and wake-ups are measured over the
same seconds beside the editor's.

    measure_window.py PIXMORA FRAME_WATCH FONT_FILE [RUNS [WAITING_WINDOW]]

Prints one JSON object. Start-up is timed from just before the process is
started to the first frame the program reports (PIXMORA_TRACE_FIRST_FRAME);
the key is timed by pixmora-frame-watch, which sends it through XTEST and
reads one pixel of the menu bar until it shows the menu bar's colour; a
click likewise, reading the clicked cell's pixel in the Actual Picture Box
until it shows the foreground colour. Play: a file of two frames whose
first cell differs is loaded, its frames made 50 ms long and played, and
pixmora-frame-watch reads that cell's pixel in the Actual Picture Box for
the times of 101 changes: how far from its due time each of 100 frames
was shown, against the median of those offsets (the play's own start is
not seen from outside).
"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

IDLE_SECONDS = 10.0
MENU_BAR_PIXEL = (300, 15)  # an editor-screen pixel inside the menu bar
CLICKS = 15  # of each kind
PAINTED = "FFFFFF"  # the foreground colour at start, 31
PLAYED_FRAMES = 100
PLAY_DURATION_MS = 50  # the default 100 ms, five times 10 ms shorter


def window_of(pid, timeout_s=10.0):
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^PIXMORA$"],
            capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.01)
    raise RuntimeError("no PIXMORA window appeared")


def geometry(window):
    text = subprocess.run(["xdotool", "getwindowgeometry", str(window)],
                          capture_output=True, text=True, check=True).stdout
    width, height = map(int, re.search(r"Geometry: (\d+)x(\d+)", text).groups())
    return width, height


def window_point(width, height, x, y):
    # The 4:3 area at the largest integer scale, centred in the window.
    scale = max(1, min(width // 640, height // 480))
    x0 = (width - 640 * scale) // 2
    y0 = (height - 480 * scale) // 2
    return x0 + x * scale + scale // 2, y0 + y * scale + scale // 2


def probe_point(width, height):
    return window_point(width, height, *MENU_BAR_PIXEL)


def click_ms(frame_watch, window, width, height, how, cell):
    # A left click on zoom cell (c, r), timed to the cell's pixel in the
    # Actual Picture Box.
    c, r = cell
    cx, cy = window_point(width, height, 52 + 4 * c, 52 + 4 * r)
    px, py = window_point(width, height, 500 + c, 50 + r)
    took = subprocess.run([frame_watch, str(window), how, str(cx), str(cy), str(px), str(py),
                           PAINTED, "2"], capture_output=True, text=True)
    if took.returncode != 0:
        raise RuntimeError(f"the {how} on cell {cell} never showed its pixel")
    return float(took.stdout)


def pixel_colour(window, x, y):
    out = subprocess.run(["import", "-window", str(window), "-crop", f"1x1+{x}+{y}", "-depth", "8",
                          "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    return re.search(r"#([0-9A-Fa-f]{6})", out).group(1)


def picture_file(colours):
    # Frames of colour 0 but for their first cell, in the picture file format.
    return "".join(f" {colour} \r\n" + " 0 \r\n" * 7499 for colour in colours).encode()


def keys(window, *names):
    for name in names:
        subprocess.run(["xdotool", "key", "--window", str(window), name], check=True)
        time.sleep(0.3)


def play_times_ms(frame_watch, window, width, height):
    # The times at which a play shows its frames, from the pixel of the
    # first cell in the Actual Picture Box.
    keys(window, "ctrl+l", "n")
    subprocess.run(["xdotool", "type", "--window", str(window), "PLAY.DAT"], check=True)
    keys(window, "Return")
    time.sleep(0.5)
    keys(window, *["less"] * ((100 - PLAY_DURATION_MS) // 10))
    px, py = window_point(width, height, 500, 50)
    watch = subprocess.Popen([frame_watch, str(window), "changes", str(px), str(py),
                              str(PLAYED_FRAMES + 1), "30"], stdout=subprocess.PIPE, text=True)
    time.sleep(0.2)
    keys(window, "p")
    out, _ = watch.communicate()
    keys(window, "Escape")
    if watch.returncode != 0:
        raise RuntimeError("the play did not show its frames")
    # Each frame's time counted from the first frame shown.
    return [float(line) for line in out.split()]


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def cpu_ns(pid):
    # Every thread's time on a CPU, in nanoseconds (finer than the ticks).
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total


def wake_ups(pid):
    # Every time one of its threads went off a CPU and came back.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def start_waiting_window(binary):
    process = subprocess.Popen([binary], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    if "ready" not in process.stderr.readline():
        process.kill()
        raise RuntimeError("the waiting window did not come up")
    return process


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def start(binary, folder):
    # A user starts the editor on a settled desktop: give the X server a
    # moment to finish tearing down the previous run's window first.
    time.sleep(1.0)
    # The program's settings (the cell grid) are the run's own, not the user's.
    env = dict(os.environ, PIXMORA_TRACE_FIRST_FRAME="1",
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    started = time.monotonic()
    process = subprocess.Popen([binary], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    line = process.stderr.readline()
    match = re.search(r"monotonic ([0-9.]+) s", line)
    if not match:
        process.kill()
        raise RuntimeError(f"no first-frame trace from the program: {line!r}")
    return process, (float(match.group(1)) - started) * 1000.0


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    binary, frame_watch, font = (os.path.abspath(p) for p in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    waiting_binary = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else None
    peer = None
    folder = tempfile.mkdtemp(prefix="pixmora-bench-")
    shutil.copy(font, os.path.join(folder, "VUZAZU.FNT"))
    try:
        # What the menu bar looks like in this window, from one run.
        process, _ = start(binary, folder)
        window = window_of(process.pid)
        width, height = geometry(window)
        px, py = probe_point(width, height)
        subprocess.run(["xdotool", "mousemove", "--window", str(window), str(px), str(py + 200)])
        # The title gives way to the editor after three seconds.
        time.sleep(3.5)
        menu_colour = pixel_colour(window, px, py)
        stop(process)

        title_ms, editor_ms = [], []
        for _ in range(runs):
            process, first_ms = start(binary, folder)
            title_ms.append(first_ms)
            window = window_of(process.pid)
            subprocess.run(["xdotool", "mousemove", "--window", str(window), str(px),
                            str(py + 200)])
            # The title's wait takes only a key pressed while it waits, and
            # it waits three seconds.
            time.sleep(0.5)
            took = subprocess.run([frame_watch, str(window), "space", str(px), str(py),
                                   menu_colour, "2"], capture_output=True, text=True)
            stop(process)
            if took.returncode != 0:
                raise RuntimeError("the editor frame never showed after the key")
            editor_ms.append(float(took.stdout))

        # Clicks in the zoom box, each on a cell of its own: the pointer
        # already on the cell, then moved onto it as the button goes down.
        process, _ = start(binary, folder)
        window = window_of(process.pid)
        time.sleep(0.5)
        subprocess.run([frame_watch, str(window), "space", str(px), str(py), menu_colour, "2"],
                       capture_output=True)
        time.sleep(0.3)
        clicks = {}
        for row, how in ((10, "click"), (30, "move-click")):
            clicks[how] = []
            for i in range(CLICKS):
                clicks[how].append(click_ms(frame_watch, window, width, height, how,
                                            (5 + 3 * i, row)))
                time.sleep(0.2)
        stop(process)

        # A play of 100 frames.
        with open(os.path.join(folder, "PLAY.DAT"), "wb") as f:
            f.write(picture_file([31, 40]))
        process, _ = start(binary, folder)
        window = window_of(process.pid)
        time.sleep(0.5)
        subprocess.run([frame_watch, str(window), "space", str(px), str(py), menu_colour, "2"],
                       capture_output=True)
        subprocess.run(["xdotool", "mousemove", "--window", str(window), str(px), str(py + 200)])
        time.sleep(0.3)
        played = play_times_ms(frame_watch, window, width, height)
        offsets = [t - k * PLAY_DURATION_MS for k, t in enumerate(played)]
        stop(process)

        # Idle in the editor: a full run of its main loop with no input.
        process, _ = start(binary, folder)
        window = window_of(process.pid)
        subprocess.run(["xdotool", "mousemove", "--window", str(window), str(px), str(py + 200)])
        if waiting_binary:
            peer = start_waiting_window(waiting_binary)
        time.sleep(4.0)
        ticks_before = cpu_ticks(process.pid)
        ns_before = cpu_ns(process.pid)
        wakes_before = wake_ups(process.pid)
        if peer:
            peer_before = (cpu_ticks(peer.pid), cpu_ns(peer.pid), wake_ups(peer.pid))
        wall_before = time.monotonic()
        time.sleep(IDLE_SECONDS)
        ticks = cpu_ticks(process.pid) - ticks_before
        ns = cpu_ns(process.pid) - ns_before
        wakes = wake_ups(process.pid) - wakes_before
        if peer:
            peer_after = (cpu_ticks(peer.pid), cpu_ns(peer.pid), wake_ups(peer.pid))
        wall_s = time.monotonic() - wall_before
        rss_kb = resident_kb(process.pid)
        stop(process)
    finally:
        if peer:
            stop(peer)
        shutil.rmtree(folder, ignore_errors=True)

    hz = os.sysconf("SC_CLK_TCK")
    figures = {}
    if peer:
        figures = {
            "peer_idle_cpu_percent": (peer_after[0] - peer_before[0]) / hz / wall_s * 100.0,
            "peer_idle_cpu_percent_schedstat": (peer_after[1] - peer_before[1]) / 1e9 / wall_s
            * 100.0,
            "peer_wake_ups_per_s": (peer_after[2] - peer_before[2]) / wall_s,
        }
    print(json.dumps({
        **figures,
        "idle_wake_ups_per_s": wakes / wall_s,
        "window": f"{width}x{height}",
        "runs": runs,
        "title_ms": statistics.median(title_ms),
        "title_ms_all": title_ms,
        "editor_ms": statistics.median(editor_ms),
        "editor_ms_all": editor_ms,
        "click_ms": statistics.median(clicks["click"]),
        "click_ms_max": max(clicks["click"]),
        "move_click_ms": statistics.median(clicks["move-click"]),
        "move_click_ms_max": max(clicks["move-click"]),
        "clicks": CLICKS,
        # Frame k is due k durations after the play's start, which is not
        # seen from outside: each frame's offset from k durations, against
        # the median offset, is how far from its time it was shown.
        "play_frames": len(played) - 1,
        "play_duration_ms": PLAY_DURATION_MS,
        "play_interval_ms": played[-1] / (len(played) - 1),
        "play_worst_ms": max(abs(o - statistics.median(offsets)) for o in offsets),
        "play_drift_ms": played[-1] - PLAY_DURATION_MS * (len(played) - 1),
        "idle_cpu_percent": ticks / hz / wall_s * 100.0,
        "idle_cpu_percent_schedstat": ns / 1e9 / wall_s * 100.0,
        "idle_seconds": wall_s,
        "rss_mb": rss_kb / 1024.0,
    }))


if __name__ == "__main__":
    main()
