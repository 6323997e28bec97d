#!/usr/bin/env python3
"""Prints the wall-clock time (seconds since the epoch) of every picture put into any window of
the X server in DISPLAY, and of its child windows, one a line, until stdin closes. It prints
"ready" once it watches. web_bench.mjs starts it before the browser, to time when a key's
picture reaches the X server."""

import os
import select
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import window_bench  # noqa: E402


def main():
    watcher = window_bench.Watcher(children=True)
    watcher.on_damage = lambda now: print(f"{time.time():.6f}", flush=True)
    print("ready", flush=True)
    while not select.select([sys.stdin], [], [], 0)[0]:
        watcher.poll(0.05)
    # stdin readable: closed or written to, either ends the watch.


if __name__ == "__main__":
    main()
