#!/usr/bin/env python3
"""Zips a folder as one top folder, the same bytes for the same files wherever and whenever it runs:
entries in sorted order, every time stamp the one given, no owners, no extra fields.

Usage: zip-folder.py FOLDER TOP_NAME EPOCH_SECONDS OUTPUT.zip"""
import os
import sys
import time
import zipfile


def entries(folder):
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(parent, name)
            yield path, os.path.relpath(path, folder).replace(os.sep, "/")


def main(folder, top, epoch, output):
    # Zip time stamps are local time without a zone, and cannot go before 1980.
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]
    with zipfile.ZipFile(output + ".tmp", "w") as archive:
        for path, name in entries(folder):
            info = zipfile.ZipInfo(top + "/" + name, stamp)
            info.create_system = 0
            info.external_attr = 0x20  # the archive bit, as Windows writes it
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main(*sys.argv[1:])
