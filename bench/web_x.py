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
import ctypes.util
import select
import sys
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
x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]

SUBSTRUCTURE_NOTIFY = 1 << 19
CREATE_NOTIFY = 16
# One report for each rectangle drawn, rather than one for a window that was clean.
REPORT_RAW_RECTANGLES = 0
# XCreateWindowEvent.window and XDamageNotifyEvent.area (four shorts) on a 64-bit Xlib.
WINDOW_OFFSET = 40
AREA_OFFSET = 64

# A window that goes away while it is looked at is no error of the watcher's.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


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
