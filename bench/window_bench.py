#!/usr/bin/env python3
"""Measures the real window from the outside, as a user's machine sees it, each figure beside
a floor: what the same work costs at least, measured the same way in the same run.

    bench/window_bench.py BUILD/ballistics [RUNS [OPTION...]]

Needs an X server in DISPLAY (bench/run.sh starts a private Xvfb), xdotool, and the floors
BUILD/bench/x_floor and BUILD/bench/sdl_floor (or the ones in BALLISTICS_X_FLOOR and
BALLISTICS_SDL_FLOOR). Each of RUNS rounds (3 unless given) starts the program and then each
floor once, in a window of the size the program's had, so that program and floors take turns
on a shared machine:

- the program: the time from the start of the process to the first picture on the X server
  that is not black; the CPU of the title scene's lamp cycle, at the menu and while the hit
  waits for Space; 20 presses of Down and Up at the menu, from the press sent to the X server
  to the first picture after it; during the demonstration's flight its CPU, the X server's
  (its pid in BALLISTICS_X_SERVER) and its wake-ups, and the frames on the X server; its peak
  memory and threads;
- `x_floor flight`: a plain Xlib client's first picture, then the same figures of the flight
  for two boxes as large and as close as a flight's frame changes, 60 times a second;
- `x_floor keys`: the same 20 presses, to a plain Xlib client that changes two menu lines on
  each;
- `sdl_floor`: an SDL window surface's first picture, then its CPU waiting for events, its
  memory and threads.

It watches every window through the X server's DAMAGE extension, which reports every picture
put into one, and the processes through /proc. For each figure it prints the comparison with
the floor first (the median of the rounds' ratios or differences, and their range), then the
program's and the floor's median and range, and the range of the load average over the runs.
OPTIONs go to the program, and --fullscreen to the floors too.
"""

import ctypes
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from x_lib import (CREATE_NOTIFY, ERROR_HANDLER, REPORT_RAW_RECTANGLES, SUBSTRUCTURE_NOTIFY,
                   damage, x11, xtest)

Z_PIXMAP = 2
# Reports of one frame come together; frames are at least several milliseconds apart.
SAME_FRAME = 0.004


class Watcher:
    """Notes when each new window is created and when anything is drawn into it; with
    `children`, the same for the windows created inside those, as a browser makes them."""

    def __init__(self, children=False):
        self.children = children
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("window_bench: cannot open the display")
        x11.XSetErrorHandler(ERROR_HANDLER)
        base, error = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(error)):
            sys.exit("window_bench: the X server has no DAMAGE extension")
        self.damage_notify = base.value
        x11.XSelectInput(self.dpy, x11.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY)
        x11.XSync(self.dpy, 0)
        self.windows = []
        self.damages = []  # times of the damage reports
        self.drawn = []  # for each report, the window and the pixels it covers
        self.on_damage = None

    def poll(self, seconds):
        end = time.monotonic() + seconds
        event = ctypes.create_string_buffer(192)
        fd = x11.XConnectionNumber(self.dpy)
        while True:
            while x11.XPending(self.dpy):
                x11.XNextEvent(self.dpy, event)
                now = time.monotonic()
                kind = ctypes.c_int.from_buffer(event).value
                if kind == CREATE_NOTIFY:
                    # type, serial, send_event, display, parent, window
                    window = ctypes.c_ulong.from_buffer(event, 40).value
                    self.windows.append(window)
                    damage.XDamageCreate(self.dpy, window, REPORT_RAW_RECTANGLES)
                    if self.children:
                        x11.XSelectInput(self.dpy, window, SUBSTRUCTURE_NOTIFY)
                    x11.XFlush(self.dpy)
                elif kind == self.damage_notify:
                    # type, serial, send_event, display, drawable, damage, level, more,
                    # timestamp, area (x, y, width, height)
                    window = ctypes.c_ulong.from_buffer(event, 32).value
                    width, height = (ctypes.c_ushort * 2).from_buffer(event, 68)
                    self.damages.append(now)
                    self.drawn.append((window, width * height))
                    if self.on_damage:
                        self.on_damage(now)
            left = end - time.monotonic()
            if left <= 0:
                return
            select.select([fd], [], [], left)

    def close(self):
        x11.XCloseDisplay(self.dpy)

    def shows_a_picture(self):
        """Whether any window has a pixel that is not black along its middle row."""
        for window in self.windows:
            root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
            w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
            if not x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x),
                                    ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                                    ctypes.byref(border), ctypes.byref(depth)):
                continue
            image = x11.XGetImage(self.dpy, window, 0, h.value // 2, w.value, 1, 0xFFFFFFFF,
                                  Z_PIXMAP)
            if not image:
                continue
            lit = any(x11.XGetPixel(image, i, 0) & 0xFFFFFF for i in range(0, w.value, 4))
            x11.XDestroyImage(image)
            if lit:
                return True
        return False


def cpu_precise(pid):
    """CPU time of all the threads to the nanosecond, from schedstat."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def wake_ups(pid):
    """Voluntary context switches of all the threads: each is a sleep the process woke from."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            total += status(f"{pid}/task/{task}", "voluntary_ctxt_switches")
        except OSError:
            pass
    return total


def x_server_cpu():
    pid = os.environ.get("BALLISTICS_X_SERVER")
    return cpu_precise(pid) if pid else 0.0


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def load_average():
    """The load average over the last minute."""
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def press(key):
    subprocess.run(["xdotool", "key", key], check=True, timeout=5)


XK_DOWN, XK_UP = 0xFF54, 0xFF52


def key_to_pixels(watcher, presses):
    """Milliseconds from a key press sent to the X server to the first picture after it in any
    window, where nothing else is drawn: Down and Up in turn, a median and the longest."""
    times = []
    for i in range(presses):
        watcher.poll(0.2 + (i * 37 % 100) / 1000)
        code = x11.XKeysymToKeycode(watcher.dpy, XK_DOWN if i % 2 == 0 else XK_UP)
        seen = len(watcher.damages)
        xtest.XTestFakeKeyEvent(watcher.dpy, code, 1, 0)
        xtest.XTestFakeKeyEvent(watcher.dpy, code, 0, 0)
        x11.XFlush(watcher.dpy)
        pressed = time.monotonic()
        while len(watcher.damages) == seen and time.monotonic() - pressed < 1:
            watcher.poll(0.0005)
        if len(watcher.damages) > seen:
            times.append((watcher.damages[seen] - pressed) * 1000)
    if not times:
        sys.exit("window_bench: no key press brought a picture")
    return {"key to pixels median, ms": statistics.median(times),
            "key to pixels max, ms": max(times)}


def share_of_core(watcher, pid, seconds):
    before, start = cpu_precise(pid), time.monotonic()
    watcher.poll(seconds)
    return (cpu_precise(pid) - before) / (time.monotonic() - start) * 100


# The stretch of the flight that is measured, from 0.3 s after it starts.
FLIGHT_SECONDS = 1.7


def flight(watcher, pid, window):
    """Watches FLIGHT_SECONDS of animation: the process's CPU, the X server's and the process's
    wake-ups over the stretch, and the frames that reached its window on the X server then.
    Reports close together are one frame; the frames a second are the intervals between the
    first frame and the last over the time between them, so that steady frames every 1/60 s
    give 60."""
    seen = len(watcher.damages)
    start, cpu, x_cpu, wakes = time.monotonic(), cpu_precise(pid), x_server_cpu(), wake_ups(pid)
    watcher.poll(FLIGHT_SECONDS)
    length = time.monotonic() - start
    share = (cpu_precise(pid) - cpu) / length * 100
    x_share = (x_server_cpu() - x_cpu) / length * 100
    figures = {
        "flight, % of a core": share,
        "flight, X server, % of a core": x_share,
        "flight with the X server, %": share + x_share,
        "flight, wake-ups a second": (wake_ups(pid) - wakes) / length,
    }
    frames, pixels = [], []
    for at, (drawn_in, area) in zip(watcher.damages[seen:], watcher.drawn[seen:]):
        if drawn_in != window:
            continue
        if frames and at - frames[-1] <= SAME_FRAME:
            pixels[-1] += area
        else:
            frames.append(at)
            pixels.append(area)
    if len(frames) < 3:
        sys.exit("window_bench: the window showed no animation")
    intervals = [(b - a) * 1000 for a, b in zip(frames, frames[1:])]
    spread = statistics.quantiles(intervals, n=20)
    figures["frames a second"] = len(intervals) / (frames[-1] - frames[0])
    figures["wake-ups a frame"] = figures["flight, wake-ups a second"] / figures["frames a second"]
    figures["frame interval median, ms"] = statistics.median(intervals)
    figures["frame interval 5-95 %, ms"] = spread[-1] - spread[0]
    figures["pixels a frame"] = statistics.median(pixels)
    return figures


class Started:
    """A process started with its own watcher, up to its first picture that is not black."""

    def __init__(self, command, folder):
        self.watcher = Watcher()
        first = []
        self.watcher.on_damage = lambda now: first or (self.watcher.shows_a_picture()
                                                       and first.append(now))
        start = time.monotonic()
        self.process = subprocess.Popen(command, cwd=folder, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid
        while not first and time.monotonic() - start < 10 and self.process.poll() is None:
            self.watcher.poll(0.01)
        if not first:
            self.stop()
            sys.exit(f"window_bench: {os.path.basename(command[0])} showed no picture")
        self.first_picture_ms = (first[0] - start) * 1000
        self.watcher.on_damage = None

    def window(self):
        """The process's own window, as xdotool finds it, in focus."""
        found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.pid)],
                               check=True, timeout=5, capture_output=True, text=True).stdout
        window = found.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=5)
        return window

    def memory(self):
        return {"memory, MiB (peak)": status(self.pid, "VmHWM") / 1024,
                "threads": status(self.pid, "Threads")}

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        # Nothing is drawn for a watcher left behind, nor is it kept waiting for its events.
        self.watcher.close()


def program_run(command, folder):
    run = Started(command, folder)
    figures = {"first picture, ms": run.first_picture_ms}
    try:
        run.watcher.poll(1.0)
        window = run.window()
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window], check=True,
                                  timeout=5, capture_output=True, text=True).stdout
        size = geometry.split("Geometry:")[1].split()[0].split("x")
        # Two whole lamp cycles, three lamps each.
        figures["title scene, % of a core"] = share_of_core(run.watcher, run.pid, 6)
        press("space")
        run.watcher.poll(3.5)
        figures["menu, % of a core"] = share_of_core(run.watcher, run.pid, 5)
        # An even number of presses leaves the demonstration selected.
        figures.update(key_to_pixels(run.watcher, 20))
        press("Return")
        entered = time.monotonic()
        # The flight takes 2.19 s from the scene's first picture; the middle of it.
        run.watcher.poll(0.3)
        figures.update(flight(run.watcher, run.pid, int(window)))
        run.watcher.poll(max(0.0, entered + 3.5 - time.monotonic()))
        figures["after the hit, % of a core"] = share_of_core(run.watcher, run.pid, 5)
        figures.update(run.memory())
        figures["load"] = load_average()
    finally:
        run.stop()
    return figures, size


def x_floor_run(command, folder):
    """The plain Xlib client's first picture, and the figures of its flight over a stretch as
    long as the program's."""
    run = Started(command, folder)
    try:
        figures = {"first picture, ms": run.first_picture_ms}
        window = run.window()
        run.watcher.poll(0.5)
        figures.update(flight(run.watcher, run.pid, int(window)))
        figures["load"] = load_average()
    finally:
        run.stop()
    return figures


def key_floor_run(command, folder):
    run = Started(command, folder)
    try:
        run.window()
        figures = key_to_pixels(run.watcher, 20)
        figures["load"] = load_average()
    finally:
        run.stop()
    return figures


def sdl_floor_run(command, folder):
    """The SDL window's first picture, its CPU over 3 s of waiting for events, and its
    memory."""
    run = Started(command, folder)
    try:
        figures = {"first picture, ms": run.first_picture_ms}
        run.watcher.poll(1.0)
        figures["waiting, % of a core"] = share_of_core(run.watcher, run.pid, 3)
        figures.update(run.memory())
        figures["load"] = load_average()
    finally:
        run.stop()
    return figures


# What is printed: the label, the program's figure, the floor's runs and figure, whether the
# two are compared by their ratio (True) or by their difference, and the numbers' format.
FIGURES = [
    ("flight, program + X server, % of a core", "flight with the X server, %",
     "xlib", "flight with the X server, %", True, ".2f"),
    ("flight, wake-ups a second", "flight, wake-ups a second",
     "xlib", "flight, wake-ups a second", True, ".1f"),
    ("flight, wake-ups a frame", "wake-ups a frame", "xlib", "wake-ups a frame", True, ".2f"),
    ("flight, the program alone, % of a core", "flight, % of a core",
     "xlib", "flight, % of a core", True, ".2f"),
    ("flight, the X server alone, % of a core", "flight, X server, % of a core",
     "xlib", "flight, X server, % of a core", True, ".2f"),
    ("flight, pixels a frame (DAMAGE)", "pixels a frame", "xlib", "pixels a frame", True, ".0f"),
    ("flight, frames a second", "frames a second", "xlib", "frames a second", False, ".2f"),
    ("flight, frame interval median, ms", "frame interval median, ms",
     "xlib", "frame interval median, ms", False, ".2f"),
    ("flight, frame interval 5-95 %, ms", "frame interval 5-95 %, ms",
     "xlib", "frame interval 5-95 %, ms", False, ".2f"),
    ("exec to the first picture, ms", "first picture, ms",
     "sdl", "first picture, ms", True, ".1f"),
    ("exec to the first picture, ms", "first picture, ms",
     "xlib", "first picture, ms", True, ".1f"),
    ("menu key to pixels median, ms", "key to pixels median, ms",
     "keys", "key to pixels median, ms", False, ".2f"),
    ("menu key to pixels max, ms", "key to pixels max, ms",
     "keys", "key to pixels max, ms", False, ".2f"),
    ("title scene, % of a core", "title scene, % of a core",
     "sdl", "waiting, % of a core", False, ".2f"),
    ("menu, % of a core", "menu, % of a core", "sdl", "waiting, % of a core", False, ".2f"),
    ("after the hit, % of a core", "after the hit, % of a core",
     "sdl", "waiting, % of a core", False, ".2f"),
    ("memory, MiB (peak)", "memory, MiB (peak)", "sdl", "memory, MiB (peak)", True, ".1f"),
    ("threads", "threads", "sdl", "threads", False, ".0f"),
]
FLOOR_NAMES = {"xlib": "Xlib", "keys": "Xlib keys", "sdl": "SDL"}


def shown(value, form):
    """The value in the format, with no minus sign before a zero."""
    rounded = float(format(value, form.lstrip("+"))) + 0.0
    return format(rounded, form)


def median_and_range(values, form):
    return (f"{shown(statistics.median(values), form)} "
            f"({shown(min(values), form)}..{shown(max(values), form)})")


def print_figures(results, floors):
    print(f"  {'figure':42} {'against its floor':22} {'the program':22} "
          f"{'the floor':28} load (1 min)")
    for label, key, floor, floor_key, ratio, form in FIGURES:
        values = [r[key] for r in results]
        floor_values = [f[floor][floor_key] for f in floors]
        if ratio:
            compared = [v / f if f else float("nan") for v, f in zip(values, floor_values)]
            against = median_and_range(compared, ".2f").replace(" ", " x ", 1)
        else:
            compared = [v - f for v, f in zip(values, floor_values)]
            against = median_and_range(compared, "+" + form)
        loads = [r["load"] for r in results] + [f[floor]["load"] for f in floors]
        floor_text = f"{median_and_range(floor_values, form)} {FLOOR_NAMES[floor]}"
        print(f"  {label:42} {against:22} {median_and_range(values, form):22} "
              f"{floor_text:28} {min(loads):.2f}..{max(loads):.2f}")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: window_bench.py BUILD/ballistics [RUNS [OPTION...]]")
    program = os.path.realpath(sys.argv[1])
    options = sys.argv[3:]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    bench = os.path.join(os.path.dirname(program), "bench")
    x_floor = os.environ.get("BALLISTICS_X_FLOOR", os.path.join(bench, "x_floor"))
    sdl_floor = os.environ.get("BALLISTICS_SDL_FLOOR", os.path.join(bench, "sdl_floor"))
    for floor in (x_floor, sdl_floor):
        if not os.access(floor, os.X_OK):
            sys.exit(f"window_bench: no floor {floor}; build with -DBALLISTICS_BENCH=ON")
    fullscreen = ["--fullscreen"] if "--fullscreen" in options else []
    results, floors = [], []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(runs):
            figures, size = program_run([program] + options, folder)
            results.append(figures)
            floors.append({
                "xlib": x_floor_run([x_floor, "flight"] + size + fullscreen, folder),
                "keys": key_floor_run([x_floor, "keys"] + size + fullscreen, folder),
                "sdl": sdl_floor_run([sdl_floor] + size + fullscreen, folder),
            })
    print(f"  window {size[0]} x {size[1]}, the floors' windows as large; medians of {runs} "
          "rounds (range), each the program then each floor:")
    print_figures(results, floors)


if __name__ == "__main__":
    main()
