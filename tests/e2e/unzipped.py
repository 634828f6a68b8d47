"""The zip as a user unpacks it into a fresh prefix: one folder, the program at its top with no
library beside it, the simulator folder, the guide; the same bytes wherever the commit is built."""

import os
import re
import struct
import zipfile

import pytest

from download import FILES, check_simulator_drives_four_units, check_without_library, package_file
from rig.checks import check, check_equal
from rig.prefix import ROOT
from rig.rules import expected_rows


@pytest.fixture(scope="session")
def zip_file(group):
    """The zip the build packed, and its version."""
    return package_file(group, ".zip")


@pytest.fixture(scope="session")
def unpacked(group, zip_file):
    """The zip unpacked into the prefix's C:\\ (once per group); gives the folder it made."""
    path, version = zip_file
    with zipfile.ZipFile(path) as archive:
        archive.extractall(group.prefix.drive_c())
    return group.prefix.drive_c("Drevon-%s-win32" % version)


def test_zip_holds_one_folder_and_no_library_at_the_top(zip_file):
    path, version = zip_file
    top = "Drevon-%s-win32/" % version
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        check_equal(names, [top + f for f in FILES], "the zip's entries, in order")
        check(top + "ZantryLib.DLL" not in names, "no ZantryLib.DLL beside the top Drevon.exe")
        readme = archive.read(top + "README.txt")
        check(readme.startswith(b"\xef\xbb\xbf"), "README.txt holds Japanese, so it starts with a UTF-8 BOM")
        check(b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""), "README.txt has CRLF lines only")
        check_equal(len({i.date_time for i in archive.infolist()}), 1, "one time stamp for every entry")
        # No build folder in the binaries: neither as a path nor as the symbol names tools make of it.
        root = ROOT.encode()
        mangled = re.sub(rb"[^A-Za-z0-9]", b"_", root)
        for name in names:
            data = archive.read(name)
            check(root not in data and mangled not in data, "%s names the build folder" % name)
            if name.endswith((".exe", ".DLL")):
                pe = struct.unpack_from("<I", data, 0x3C)[0]
                check_equal(struct.unpack_from("<I", data, pe + 8)[0], 0, "%s's link time stamp" % name)


def test_unpacked_simulator_drives_four_units(drevon, unpacked):
    check_simulator_drives_four_units(drevon, unpacked)


def test_unpacked_settings_file_sets_the_units(drevon, unpacked):
    """A user edits the simulator's settings file, as the guide says: the rows follow it."""
    ini = os.path.join(unpacked, "simulator", "ZantryLib.ini")
    with open(ini, "rb") as f:
        shipped = f.read()
    check(b"\r\nUNITS=27,35,45,57\r\n" in shipped, "the shipped file sets the four units, in CRLF lines")
    try:
        with open(ini, "wb") as f:
            f.write(shipped.replace(b"\r\nUNITS=27,35,45,57\r\n", b"\r\nUNITS=27,45\r\n"))
        app = drevon(exe=os.path.join(unpacked, "simulator", "Drevon.exe"))
        check_equal(app.view().rows, expected_rows([27, 45]), "rows with UNITS=27,45 in the settings file")
    finally:
        with open(ini, "wb") as f:
            f.write(shipped)


def test_unpacked_program_without_library(case, unpacked):
    check_without_library(case, unpacked)
