"""Takes the user's guide's screenshots (docs/images/), each cropped to the main window, on the rig
with the stand-in library. Not one of the tests:
    python3 tests/e2e/guide_shots.py --build-dir build/win32 --arch win32"""

import os
import subprocess
import sys
import time

from rig import MAIN_TITLE, ROOT, main

IMAGES = os.path.join(ROOT, "docs", "images")


def window_shot(s, name):
    (left, top, right, bottom), _ = s.desktop.frame(MAIN_TITLE)
    subprocess.run(["import", "-display", s.desktop.display, "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "-strip",
                    os.path.join(IMAGES, name + ".png")], env=s.desktop.env(), check=True, timeout=20)


def four_units(s):
    s.start_drevon()
    time.sleep(0.5)
    window_shot(s, "four-units")


def two_units_and_log(s):
    s.start_drevon(units=[27, 45])
    s.drive(0, -1000, 1, 0, seconds=0.35)
    s.drive(1000, -1000, seconds=0.25)
    s.drive(0, 0, 0, 1, seconds=0.25)
    time.sleep(0.5)
    window_shot(s, "two-units-log")


def without_japanese_locale(s):
    # The stand-in's settings go into the program's environment, and so does this locale.
    s.start_drevon(zantry={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
    time.sleep(0.5)
    window_shot(s, "no-japanese-locale")


if __name__ == "__main__":
    sys.exit(main([four_units, two_units_and_log, without_japanese_locale]))
