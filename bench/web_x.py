#!/usr/bin/env python3
"""The web bench's eyes and hands on the X server in DISPLAY. Prints every picture put into any
window, and into the windows created inside those, as a browser makes them: one line a
rectangle, the wall-clock time (seconds since the epoch) and the rectangle's x, y, width and
height in its window. A line "key NAME" on stdin (an X keysym's name, such as "space") presses
and releases that key through XTest, as a keyboard does, and prints "key" and the time it was
pressed. It prints "ready" once it watches, and ends when stdin closes. web_bench.mjs starts it
before the browser, to time when a key's picture reaches the X server and to see how much of
the window each frame changes."""

import ctypes
import select
import sys
import time

from x_lib import (CREATE_NOTIFY, ERROR_HANDLER, REPORT_RAW_RECTANGLES, SUBSTRUCTURE_NOTIFY,
                   damage, x11, xtest)

# XCreateWindowEvent.window and XDamageNotifyEvent.area (four shorts) on a 64-bit Xlib.
WINDOW_OFFSET = 40
AREA_OFFSET = 64


def main():
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("web_x: cannot open the display")
    x11.XSetErrorHandler(ERROR_HANDLER)
    base, error = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(dpy, ctypes.byref(base), ctypes.byref(error)):
        sys.exit("web_x: the X server has no DAMAGE extension")
    x11.XSelectInput(dpy, x11.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY)
    x11.XSync(dpy, 0)
    print("ready", flush=True)
    event = ctypes.create_string_buffer(192)
    fd = x11.XConnectionNumber(dpy)
    while True:
        while x11.XPending(dpy):
            x11.XNextEvent(dpy, event)
            kind = ctypes.c_int.from_buffer(event).value
            if kind == CREATE_NOTIFY:
                window = ctypes.c_ulong.from_buffer(event, WINDOW_OFFSET).value
                damage.XDamageCreate(dpy, window, REPORT_RAW_RECTANGLES)
                x11.XSelectInput(dpy, window, SUBSTRUCTURE_NOTIFY)
                x11.XFlush(dpy)
            elif kind == base.value:
                x, y, w, h = (ctypes.c_short * 4).from_buffer(event, AREA_OFFSET)
                print(f"{time.time():.6f} {x} {y} {w & 0xFFFF} {h & 0xFFFF}", flush=True)
        if sys.stdin in select.select([fd, sys.stdin], [], [])[0]:
            line = sys.stdin.readline()
            if not line:
                return
            press(dpy, line.split()[1])


def press(dpy, name):
    code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(name.encode()))
    pressed = time.time()
    xtest.XTestFakeKeyEvent(dpy, code, 1, 0)
    xtest.XTestFakeKeyEvent(dpy, code, 0, 0)
    x11.XFlush(dpy)
    print(f"key {pressed:.6f}", flush=True)


if __name__ == "__main__":
    main()
