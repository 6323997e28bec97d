#!/usr/bin/env python3
"""Measures the real window from the outside, as a user's machine sees it.

    bench/window_bench.py BUILD/ballistics [RUNS [OPTION...]]

Needs an X server in DISPLAY (bench/run.sh starts a private Xvfb) and xdotool. Watches the
window through the X server's DAMAGE extension, which reports every picture the program puts
in the window, and the process through /proc. Each run starts the program, and measures:
the time from the start of the process to the first picture that is not black; the CPU of the
title scene's lamp cycle; the CPU at the menu, where nothing moves; the CPU and the time between
frames during the demonstration's flight; the CPU while the hit waits for Space; the memory and
threads. During the flight it also counts the X server's CPU (its pid in BALLISTICS_X_SERVER)
and the program's wake-ups (voluntary context switches of all its threads). With the floor
client in BALLISTICS_X_FLOOR (BUILD/bench/x_floor), each run also measures that, changing as
many pixels a frame in a window of the same size, over as long a stretch, and the flight's
figures are printed with the floor's beside them. Prints the median of the runs for each, and
the runs' own figures after it. OPTIONs go to the program (--fullscreen).
"""

import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
damage = ctypes.CDLL(ctypes.util.find_library("Xdamage"))
xtest = ctypes.CDLL(ctypes.util.find_library("Xtst"))

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

SUBSTRUCTURE_NOTIFY = 1 << 19
CREATE_NOTIFY = 16
REPORT_RAW_RECTANGLES = 0
Z_PIXMAP = 2
# Reports of one frame come together; frames are at least several milliseconds apart.
SAME_FRAME = 0.004

# A window that goes away while it is looked at is no error of the benchmark's.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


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
                    self.damages.append(now)
                    if self.on_damage:
                        self.on_damage(now)
            left = end - time.monotonic()
            if left <= 0:
                return
            select.select([fd], [], [], left)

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


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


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


def press(key):
    subprocess.run(["xdotool", "key", key], check=True, timeout=5)


XK_DOWN, XK_UP = 0xFF54, 0xFF52


def key_to_pixels(watcher, presses):
    """Milliseconds from a key press sent to the X server to the first picture after it in the
    window, at the menu, where nothing else is drawn: Down and Up in turn."""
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
    return times


def share_of_core(watcher, pid, seconds):
    before, start = cpu_precise(pid), time.monotonic()
    watcher.poll(seconds)
    return (cpu_precise(pid) - before) / (time.monotonic() - start) * 100


def frames_between(times, start, end):
    """The frames among the damage reports of a stretch: reports close together are one."""
    frames = []
    for t in times:
        if start <= t <= end and (not frames or t - frames[-1] > SAME_FRAME):
            frames.append(t)
    return [(b - a) * 1000 for a, b in zip(frames, frames[1:])]


def one_run(command, folder):
    watcher = Watcher()
    first = []
    watcher.on_damage = lambda now: first or (watcher.shows_a_picture() and first.append(now))
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, stderr=subprocess.DEVNULL)
    pid = process.pid
    figures = {}
    try:
        while not first and time.monotonic() - start < 10:
            watcher.poll(0.01)
        if not first:
            sys.exit("window_bench: the window showed no picture")
        figures["first picture, ms"] = (first[0] - start) * 1000
        watcher.on_damage = None
        watcher.poll(1.0)
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid)], check=True,
                                timeout=5, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=5)
        # Two whole lamp cycles, three lamps each.
        figures["title scene, % of a core"] = share_of_core(watcher, pid, 6)
        press("space")
        watcher.poll(3.5)
        figures["menu, % of a core"] = share_of_core(watcher, pid, 5)
        # An even number of presses leaves the demonstration selected.
        keys = key_to_pixels(watcher, 20)
        figures["menu key to pixels median, ms"] = statistics.median(keys)
        figures["menu key to pixels max, ms"] = max(keys)
        press("Return")
        entered = time.monotonic()
        # The flight takes 2.19 s from the scene's first picture; the middle of it.
        watcher.poll(0.3)
        cpu_before, flight_start = cpu_precise(pid), time.monotonic()
        x_before, wakes_before = x_server_cpu(), wake_ups(pid)
        watcher.poll(FLIGHT_SECONDS)
        flight_end = time.monotonic()
        length = flight_end - flight_start
        figures["flight, % of a core"] = (cpu_precise(pid) - cpu_before) / length * 100
        x_share = (x_server_cpu() - x_before) / length * 100
        figures["flight, X server, % of a core"] = x_share
        figures["flight with the X server, %"] = figures["flight, % of a core"] + x_share
        figures["flight, wake-ups a second"] = (wake_ups(pid) - wakes_before) / length
        intervals = frames_between(watcher.damages, flight_start, flight_end)
        figures["frame interval median, ms"] = statistics.median(intervals)
        quartiles = statistics.quantiles(intervals, n=20)
        figures["frame interval 5-95 %, ms"] = quartiles[-1] - quartiles[0]
        figures["frames a second"] = len(intervals) / (flight_end - flight_start)
        watcher.poll(max(0.0, entered + 3.5 - time.monotonic()))
        figures["after the hit, % of a core"] = share_of_core(watcher, pid, 5)
        figures["memory, MiB (peak)"] = status(pid, "VmHWM") / 1024
        figures["threads"] = status(pid, "Threads")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", window], check=True,
                                  timeout=5, capture_output=True, text=True).stdout
        figures["window"] = geometry.split("Geometry:")[1].split()[0].replace("x", " x ")
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return figures


FLIGHT_SECONDS = 1.7


def floor_run(floor):
    """The floor client's figures over a stretch as long as the flight's."""
    process = subprocess.Popen([floor, str(FLIGHT_SECONDS + 1.5)])
    try:
        time.sleep(0.8)
        start, cpu, x_cpu, wakes = (time.monotonic(), cpu_precise(process.pid), x_server_cpu(),
                                    wake_ups(process.pid))
        time.sleep(FLIGHT_SECONDS)
        length = time.monotonic() - start
        share = (cpu_precise(process.pid) - cpu) / length * 100
        x_share = (x_server_cpu() - x_cpu) / length * 100
        figures = {
            "flight, % of a core": share,
            "flight, X server, % of a core": x_share,
            "flight with the X server, %": share + x_share,
            "flight, wake-ups a second": (wake_ups(process.pid) - wakes) / length,
        }
    finally:
        process.wait(10)
    return figures


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: window_bench.py BUILD/ballistics [RUNS [OPTION...]]")
    command = [os.path.realpath(sys.argv[1])] + sys.argv[3:]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    floor = os.environ.get("BALLISTICS_X_FLOOR")
    results, floors = [], []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(runs):
            results.append(one_run(command, folder))
            if floor:
                floors.append(floor_run(floor))
    print(f"  {'window, pixels':30} {results[0].pop('window')}")
    for r in results[1:]:
        r.pop("window")
    for key in results[0]:
        values = [r[key] for r in results]
        line = (f"  {key:30} {statistics.median(values):8.2f}   "
                f"({', '.join(f'{v:.2f}' for v in values)})")
        if floors and key in floors[0]:
            floor_values = [f[key] for f in floors]
            line += (f"   floor {statistics.median(floor_values):.2f} "
                     f"({', '.join(f'{v:.2f}' for v in floor_values)})")
        print(line)


if __name__ == "__main__":
    main()
