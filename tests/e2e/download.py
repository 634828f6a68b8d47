"""What the download's two forms share: its files, the simulator folder driving four units, and
the top Drevon.exe, which needs the maker's library, started without it."""

import glob
import os
import re

from rig.checks import check, check_equal
from rig.rules import expected_rows, plan
from rig.view import BANDS, MAIN_TITLE

FILES = ["Drevon.exe", "README.txt", "simulator/Drevon.exe", "simulator/ZantryField.exe", "simulator/ZantryLib.DLL",
         "simulator/ZantryLib.ini"]
# The loader's STATUS_DLL_NOT_FOUND (0xC0000135), as Wine's exit status gives its low byte.
DLL_NOT_FOUND_EXIT = 0x35


def package_file(group, suffix):
    """The one file of the package the build made (build/<preset>/package) ending in suffix, and the
    version in its name."""
    found = glob.glob(os.path.join(group.build, "package", "Drevon-*-win32" + suffix))
    check_equal(len(found), 1, "packages ending in %s" % suffix)
    version = re.match(r"Drevon-(.+)-win32", os.path.basename(found[0])).group(1)
    return found[0], version


def files_under(folder):
    """Every file under folder, as sorted paths relative to it with forward slashes."""
    out = []
    for parent, _, names in os.walk(folder):
        out += [os.path.relpath(os.path.join(parent, n), folder).replace(os.sep, "/") for n in names]
    return sorted(out)


def check_simulator_drives_four_units(drevon, folder):
    app = drevon(exe=os.path.join(folder, "simulator", "Drevon.exe"))
    check_equal(app.view().rows, expected_rows(BANDS), "rows with the simulator folder's settings")
    ticks = app.drive(0, -1000)
    check(ticks, "ticks while the stick was held forward")
    for tick in ticks:
        check_equal(tick, plan(BANDS, ("boost", 0), ("command", 0)), "forward reaches all four units")
    complaints = [e for e in app.journal.entries() if e["entry"] == "error"]
    check_equal(complaints, [], "complaints about the shipped settings file")


def check_without_library(case, folder):
    """The top Drevon.exe alone: Windows' loader refuses to start it. Under Wine no window opens; the
    terminal shows the loader's line naming the missing library."""
    check(not os.path.exists(os.path.join(folder, "ZantryLib.DLL")), "no ZantryLib.DLL beside Drevon.exe")
    app = case.start_program(os.path.join(folder, "Drevon.exe"), MAIN_TITLE, "drevon.log", WINEDEBUG="err+module")
    check_equal(app.wait_exit(20), DLL_NOT_FOUND_EXIT, "exit status of Drevon.exe without its library")
    with open(case.file("drevon.log"), encoding="utf-8", errors="replace") as f:
        said = f.read()
    check(re.search(r"err:module:import_dll Library ZantryLib\.DLL \(which is needed by .*Drevon\.exe.*\) not found",
                    said), "the loader names the missing library: %r" % said)
