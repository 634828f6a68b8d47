"""The zip as a user unpacks it into a fresh prefix: one folder, the program at its top with no
library beside it, the folders for units of one's own and for the simulator, the firmware, the docs,
the licence and the release notes; the same bytes wherever the commit is built."""

import os
import re
import struct
import zipfile

import pytest

from download import (FILES, KEYBOARD_NAME, check_hex_is_the_firmware, check_simulator_drives_four_units, check_texts,
                      check_without_library, package_file)
from rig.prefix import ROOT
from rig.rules import expected_rows
from rig.view import FIELD_TITLE, NO_JOY_TEXT, NOTICE_TITLE


@pytest.fixture(scope="module")
def zip_file(group):
    """The zip the build packed, and its version."""
    return package_file(group, ".zip")


@pytest.fixture(scope="module")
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
        assert names == [top + f for f in FILES], "the zip's entries, in order"
        assert top + "ZantryLib.DLL" not in names, "no ZantryLib.DLL beside the top Drevon.exe"
        readme = archive.read(top + "README.txt")
        assert readme.startswith(b"\xef\xbb\xbf"), "README.txt holds Japanese, so it starts with a UTF-8 BOM"
        assert b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""), "README.txt has CRLF lines only"
        assert len({i.date_time for i in archive.infolist()}) == 1, "one time stamp for every entry"
        # No build folder in the binaries: neither as a path nor as the symbol names tools make of it.
        root = ROOT.encode()
        mangled = re.sub(rb"[^A-Za-z0-9]", b"_", root)
        for name in names:
            data = archive.read(name)
            assert root not in data and mangled not in data, "%s names the build folder" % name
            if name.endswith((".exe", ".DLL")):
                pe = struct.unpack_from("<I", data, 0x3C)[0]
                assert struct.unpack_from("<I", data, pe + 8)[0] == 0, "%s's link time stamp" % name


def test_zip_holds_the_kit_and_readable_texts(group, zip_file):
    path, version = zip_file
    top = "Drevon-%s-win32/" % version
    with zipfile.ZipFile(path) as archive:
        check_texts(lambda name: archive.read(top + name))
        check_hex_is_the_firmware(archive.read(top + "firmware/drevon-unit.hex"),
                                  os.path.join(group.build, "firmware", "drevon-unit.elf"))


def test_release_is_the_changelogs_newest(zip_file):
    """The zip's name, its release notes and the changelog name one release, the newest of the
    changelog's dated entries; the licence is the repository's, in Notepad's line ends."""
    path, version = zip_file
    with open(os.path.join(ROOT, "CHANGELOG.md"), encoding="utf-8") as f:
        entries = re.findall(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)$", f.read(), re.M)
    assert entries, "the changelog's dated entries"
    assert entries[0][0] == version, "the changelog's newest entry names the zip's release"
    assert [d for _, d in entries] == sorted((d for _, d in entries), reverse=True), "entries newest first"
    top = "Drevon-%s-win32/" % version
    with zipfile.ZipFile(path) as archive:
        notes = archive.read(top + "RELEASE-NOTES.txt").decode("utf-8-sig")
        licence = archive.read(top + "LICENSE.txt")
    assert re.findall(r"^(\S+) \((\d{4}-\d{2}-\d{2})\)\r$", notes, re.M) == entries, "the release notes' entries"
    assert "1.0.0.1" in notes and "version record" in notes, "the notes say which version the program's record holds"
    with open(os.path.join(ROOT, "LICENSE"), "rb") as f:
        assert licence == f.read().replace(b"\n", b"\r\n"), "LICENSE.txt"
    assert licence.startswith(b"MIT License"), "the licence is MIT's"


def uncommented(ini):
    """The settings file with every commented setting (";KEY=value") switched on."""
    return re.sub(rb"\r\n;([A-Z_]+=)", rb"\r\n\1", ini)


@pytest.mark.parametrize("edit, serial", [pytest.param(None, None, id="as_shipped"),
                                          pytest.param(uncommented, "COM3:27,COM4:45", id="every_setting_on")])
def test_unpacked_own_units_folder(drevon, unpacked, edit, serial):
    """The folder for units of one's own: no simulated unit and no field view; its settings file,
    as shipped and with every setting it offers switched on, holds nothing the library refuses, and
    a board that is not there leaves its band "Not Installed"."""
    ini = os.path.join(unpacked, "own-units", "ZantryLib.ini")
    with open(ini, "rb") as f:
        shipped = f.read()
    try:
        if edit:
            with open(ini, "wb") as f:
                f.write(edit(shipped))
        app = drevon(exe=os.path.join(unpacked, "own-units", "Drevon.exe"))
        assert app.view().rows == expected_rows([]), "rows with no unit attached"
        entries = app.journal.entries()
        assert [e for e in entries if e["entry"] == "error"] == [], "complaints about the settings file"
        start = next(e for e in entries if e["entry"] == "start")
        assert (start["units"], start["field"], start.get("serial_units")) == ("none", "0", serial), (
            "the settings in effect")
        assert app.view().window(FIELD_TITLE) is None, "no field view"
    finally:
        with open(ini, "wb") as f:
            f.write(shipped)


def test_unpacked_own_units_folder_shows_a_bad_setting(drevon, unpacked):
    """A port without its band in the own-units settings file: no unit, and the library's settings
    window, from that folder, says which line and what it uses instead."""
    folder = os.path.join(unpacked, "own-units")
    ini = os.path.join(folder, "ZantryLib.ini")
    with open(ini, "rb") as f:
        shipped = f.read()
    assert shipped.endswith(b"\r\n"), "the shipped file ends its last line"
    line = shipped.count(b"\n") + 1
    try:
        with open(ini, "wb") as f:
            f.write(shipped + b"SERIAL_UNITS=COM3\r\n")
        app = drevon(exe=os.path.join(folder, "Drevon.exe"), zantry={"ZANTRY_NOTICE": "1"})
        assert app.view().rows == expected_rows([]), "rows with no unit"
        window = app.wait_view(lambda v: v.window(NOTICE_TITLE), 10, "the settings window").window(NOTICE_TITLE)
        problem = ('ZantryLib: ZantryLib.ini line %d SERIAL_UNITS="COM3": not a list of at most 16 PORT:BAND items '
                   '(band 0-255) or "none"; using none' % line)
        texts = [c["text"] for c in window["controls"]]
        assert problem + "\r\n" in texts, "the problem's line in the window: %r" % texts
        app.screenshot("own-units-notice")
    finally:
        with open(ini, "wb") as f:
            f.write(shipped)


def test_unpacked_simulator_drives_four_units(drevon, unpacked):
    check_simulator_drives_four_units(drevon, unpacked)


@pytest.mark.parametrize("folder", ["own-units", "simulator"])
@pytest.mark.parametrize("pads, faults, shown", [
    pytest.param(1, None, "Virtual Pad 1", id="system_controller_first"),
    pytest.param(0, None, KEYBOARD_NAME, id="keyboard_without_one"),
    pytest.param(1, "DirectInput8Create", NO_JOY_TEXT, id="system_directinput_failing")])
def test_unpacked_folder_adds_the_keyboard_stick(drevon, unpacked, folder, pads, faults, shown):
    """Started as the guide's line for zip users does (WINEDLLOVERRIDES=dinput8=n,b), the layer
    beside the program lists the system's controllers first, the keyboard stick after them; when
    the system's DirectInput fails, so does the layer, and the program says it has no controller."""
    app = drevon(exe=os.path.join(unpacked, folder, "Drevon.exe"), pads=pads, pad_faults=faults)
    assert app.view().joy_name == shown, "the controller in use"


def test_unpacked_settings_file_sets_the_units(drevon, unpacked):
    """A user edits the simulator's settings file, as the guide says: the rows follow it."""
    ini = os.path.join(unpacked, "simulator", "ZantryLib.ini")
    with open(ini, "rb") as f:
        shipped = f.read()
    assert b"\r\nUNITS=27,35,45,57\r\n" in shipped, "the shipped file sets the four units, in CRLF lines"
    try:
        with open(ini, "wb") as f:
            f.write(shipped.replace(b"\r\nUNITS=27,35,45,57\r\n", b"\r\nUNITS=27,45\r\n"))
        app = drevon(exe=os.path.join(unpacked, "simulator", "Drevon.exe"))
        assert app.view().rows == expected_rows([27, 45]), "rows with UNITS=27,45 in the settings file"
    finally:
        with open(ini, "wb") as f:
            f.write(shipped)


def test_unpacked_program_without_library(case, unpacked):
    check_without_library(case, unpacked)
