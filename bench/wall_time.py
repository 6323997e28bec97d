#!/usr/bin/env python3
"""The median wall time of a command over RUNS runs, in microseconds, its output dropped.

    bench/wall_time.py RUNS COMMAND [ARGUMENT...]

Started with posix_spawn, which adds far less than a shell's fork would to a run of a few
milliseconds.
"""

import os
import statistics
import sys
import time

runs, command = int(sys.argv[1]), sys.argv[2:]
null = os.open(os.devnull, os.O_WRONLY)
actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
wall = []
for _ in range(runs):
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    os.waitpid(pid, 0)
    wall.append((time.perf_counter() - start) * 1e6)
print(round(statistics.median(wall)))
