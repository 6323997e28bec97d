#!/usr/bin/env python3
"""Packs the page and its manifest into a SCORM 1.2 zip, the same bytes on every build of the
same sources: the manifest first, fixed times and file modes, no extra fields.

  scorm_zip.py OUTPUT.zip imsmanifest.xml ballistics.html
The files' time is SOURCE_DATE_EPOCH if set, else the last commit's, else 1980-01-01."""
import os
import subprocess
import sys
import time
import zipfile


def source_time(folder):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", folder, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return int(out)
    except (OSError, ValueError, subprocess.CalledProcessError):
        return 0


def main():
    output, *members = sys.argv[1:]
    stamp = max(source_time(os.path.dirname(os.path.abspath(__file__))), 315532800)
    date_time = time.gmtime(stamp)[:6]
    partial = output + ".part"
    with zipfile.ZipFile(partial, "w") as z:
        for path in members:
            info = zipfile.ZipInfo(os.path.basename(path), date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    # A build stopped half-way leaves no half-written zip under the real name.
    os.replace(partial, output)


main()
