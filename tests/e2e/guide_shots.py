"""Takes the user's guide's screenshots (docs/images/), each cropped to the main window, on the rig
with the stand-in library. Not one of the tests:
    python3 tests/e2e/guide_shots.py --build-dir build/win32 --arch win32"""

import argparse
import os
import sys
import time

from rig.group import Group
from rig.prefix import ROOT
from rig.processes import tear_down_on_signals
from rig.view import MAIN_TITLE

IMAGES = os.path.join(ROOT, "docs", "images")


def window_shot(case, name):
    case.desktop.window_screenshot(MAIN_TITLE, os.path.join(IMAGES, name + ".png"))


def four_units(case):
    case.start_drevon()
    time.sleep(0.5)
    window_shot(case, "four-units")


def two_units_and_log(case):
    app = case.start_drevon(units=[27, 45])
    app.drive(0, -1000, 1, 0, seconds=0.35)
    app.drive(1000, -1000, seconds=0.25)
    app.drive(0, 0, 0, 1, seconds=0.25)
    time.sleep(0.5)
    window_shot(case, "two-units-log")


def without_japanese_locale(case):
    # The stand-in's settings go into the program's environment, and so does this locale.
    case.start_drevon(zantry={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
    time.sleep(0.5)
    window_shot(case, "no-japanese-locale")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--arch", choices=("win32", "win64"), required=True)
    options = parser.parse_args(argv)
    tear_down_on_signals(120)  # every wait is bounded; so is the whole run
    with Group(options.build_dir, options.arch, "guide_shots") as group:
        for shot in (four_units, two_units_and_log, without_japanese_locale):
            with group.case(shot.__name__) as case:
                shot(case)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
