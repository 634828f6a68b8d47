"""The zip as a user unpacks it into a fresh prefix: one folder, the program at its top with no
library beside it, the simulator folder, the guide; the same bytes wherever the commit is built."""

import os
import re
import struct
import sys
import zipfile

from download import FILES, check_simulator_drives_four_units, check_without_library, drive_c, package_file
from rig import ROOT, check, check_equal, expected_rows, main


def unpacked(s):
    """The zip unpacked into the prefix's C:\\ (once per group); gives the folder it made."""
    path, version = package_file(s, ".zip")
    folder = drive_c(s, "Drevon-%s-win32" % version)
    if not os.path.isdir(folder):
        with zipfile.ZipFile(path) as archive:
            archive.extractall(drive_c(s))
    return folder


def zip_holds_one_folder_and_no_library_at_the_top(s):
    path, version = package_file(s, ".zip")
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


def unpacked_simulator_drives_four_units(s):
    check_simulator_drives_four_units(s, unpacked(s))


def unpacked_settings_file_sets_the_units(s):
    """A user edits the simulator's settings file, as the guide says: the rows follow it."""
    ini = os.path.join(unpacked(s), "simulator", "ZantryLib.ini")
    with open(ini, "rb") as f:
        shipped = f.read()
    check(b"\r\nUNITS=27,35,45,57\r\n" in shipped, "the shipped file sets the four units, in CRLF lines")
    try:
        with open(ini, "wb") as f:
            f.write(shipped.replace(b"\r\nUNITS=27,35,45,57\r\n", b"\r\nUNITS=27,45\r\n"))
        app = s.start_drevon(exe=os.path.join(unpacked(s), "simulator", "Drevon.exe"))
        check_equal(app.view().rows, expected_rows([27, 45]), "rows with UNITS=27,45 in the settings file")
    finally:
        with open(ini, "wb") as f:
            f.write(shipped)


def unpacked_program_without_library(s):
    check_without_library(s, unpacked(s))


if __name__ == "__main__":
    sys.exit(main([zip_holds_one_folder_and_no_library_at_the_top, unpacked_simulator_drives_four_units,
                   unpacked_settings_file_sets_the_units, unpacked_program_without_library]))
