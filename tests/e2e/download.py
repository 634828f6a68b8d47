"""What the download's two forms share: its files, the simulator folder driving four units, and
the top Drevon.exe, which needs the maker's library, started without it."""

import glob
import os
import re
import struct
import unicodedata

from rig.rules import expected_rows, plan
from rig.view import BANDS, MAIN_TITLE

# In the zip's order: each folder's files sorted, then its folders.
FILES = ["Drevon.exe", "DrevonStart.exe", "LICENSE.txt", "README-ja.txt", "README.txt", "RELEASE-NOTES.txt",
         "docs/diy-unit.txt", "docs/radio-units.txt", "docs/zantry.txt", "firmware/drevon-unit.hex", "own-units/Drevon.exe",
         "own-units/ZantryLib.DLL", "own-units/ZantryLib.ini", "own-units/ZantryNotice.exe", "own-units/dinput8.dll",
         "simulator/Drevon.exe", "simulator/ZantryField.exe", "simulator/ZantryLib.DLL", "simulator/ZantryLib.ini",
         "simulator/ZantryNotice.exe", "simulator/dinput8.dll"]
# The controller the layer in the own-units and simulator folders adds after the system's.
KEYBOARD_NAME = "Keyboard stick (arrows, Z boost, X stop)"
# The loader's STATUS_DLL_NOT_FOUND (0xC0000135), as Wine's exit status gives its low byte.
DLL_NOT_FOUND_EXIT = 0x35


def package_file(group, suffix):
    """The one file of the package the build made (build/<preset>/package) ending in suffix, and the
    version in its name."""
    __tracebackhide__ = True
    found = glob.glob(os.path.join(group.build, "package", "Drevon-*-win32" + suffix))
    assert len(found) == 1, "packages ending in %s" % suffix
    version = re.match(r"Drevon-(.+)-win32", os.path.basename(found[0])).group(1)
    return found[0], version


def files_under(folder):
    """Every file under folder, as sorted paths relative to it with forward slashes."""
    out = []
    for parent, _, names in os.walk(folder):
        out += [os.path.relpath(os.path.join(parent, n), folder).replace(os.sep, "/") for n in names]
    return sorted(out)


def check_simulator_drives_four_units(drevon, folder):
    __tracebackhide__ = True
    app = drevon(exe=os.path.join(folder, "simulator", "Drevon.exe"))
    assert app.view().rows == expected_rows(BANDS), "rows with the simulator folder's settings"
    ticks = app.drive(0, -1000)
    assert ticks, "ticks while the stick was held forward"
    for tick in ticks:
        assert tick == plan(BANDS, ("boost", 0), ("command", 0)), "forward reaches all four units"
    complaints = [e for e in app.journal.entries() if e["entry"] == "error"]
    assert complaints == [], "complaints about the shipped settings file"


def check_without_library(case, folder):
    """The top Drevon.exe alone: Windows' loader refuses to start it. Under Wine no window opens; the
    terminal shows the loader's line naming the missing library."""
    __tracebackhide__ = True
    assert not os.path.exists(os.path.join(folder, "ZantryLib.DLL")), "no ZantryLib.DLL beside Drevon.exe"
    app = case.start_program(os.path.join(folder, "Drevon.exe"), MAIN_TITLE, "drevon.log", WINEDEBUG="err+module")
    assert app.wait_exit(20) == DLL_NOT_FOUND_EXIT, "exit status of Drevon.exe without its library"
    with open(case.file("drevon.log"), encoding="utf-8", errors="replace") as f:
        said = f.read()
    assert (re.search(r"err:module:import_dll Library ZantryLib\.DLL \(which is needed by .*Drevon\.exe.*\) not found",
        said)), "the loader names the missing library: %r" % said


def intel_hex(text):
    """The bytes an Intel HEX text puts at each address; every record's length and sum are checked,
    and nothing may follow the end record."""
    __tracebackhide__ = True
    image, base, ended = {}, 0, False
    for number, line in enumerate(text.splitlines(), 1):
        assert not ended and line.startswith(":"), "line %d of the hex: %r" % (number, line)
        record = bytes.fromhex(line[1:])
        count, address, kind, data = record[0], int.from_bytes(record[1:3], "big"), record[3], record[4:-1]
        assert (len(data), sum(record) & 0xFF) == (count, 0), "line %d's length and checksum" % number
        if kind == 0:
            for i, byte in enumerate(data):
                assert base + address + i not in image, "address 0x%x written twice" % (base + address + i)
                image[base + address + i] = byte
        elif kind in (2, 4):
            base = int.from_bytes(data, "big") << (4 if kind == 2 else 16)
        else:
            assert kind in (1, 3, 5), "line %d's record type %d" % (number, kind)
            ended = ended or kind == 1
    assert ended, "the hex ends with an end record"
    return image


def elf_flash(path):
    """The bytes an AVR ELF's .text and .data put into flash, by flash address: each section's load
    address comes from the segment that holds it (.data runs from RAM but is loaded after .text)."""
    __tracebackhide__ = True
    with open(path, "rb") as f:
        data = f.read()
    assert data[:6] == b"\x7fELF\x01\x01" and struct.unpack_from("<H", data, 18)[0] == 83, (
        "%s is a 32-bit little-endian AVR ELF" % path)
    phoff, shoff = struct.unpack_from("<II", data, 28)
    phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from("<HHHHH", data, 42)
    segments = [struct.unpack_from("<IIIII", data, phoff + i * phentsize) for i in range(phnum)]
    sections = [struct.unpack_from("<IIIIII", data, shoff + i * shentsize) for i in range(shnum)]
    names = sections[shstrndx][4]
    image = {}
    for name_at, _, _, _, offset, size in sections:
        name = data[names + name_at:data.index(b"\0", names + name_at)]
        if name in (b".text", b".data"):
            kind, seg_offset, _, load, seg_size = next(p for p in segments if p[0] == 1 and p[1] <= offset < p[1] + p[4])
            for i in range(size):
                image[load + offset - seg_offset + i] = data[offset + i]
    return image


# An ATmega328P's 32 KiB of flash less the 2 KiB that the older Nano bootloaders take.
FLASH_FOR_THE_PROGRAM = 0x7800


def check_hex_is_the_firmware(hex_bytes, elf):
    __tracebackhide__ = True
    image = intel_hex(hex_bytes.decode("ascii"))
    assert image and min(image) == 0, "the hex starts at the reset vector"
    assert max(image) < FLASH_FOR_THE_PROGRAM, "the firmware ends at 0x%x, below the bootloader" % max(image)
    assert image == elf_flash(elf), "the hex holds the firmware ELF's flash bytes, and only those"


def check_texts(read):
    """The download's texts, read(name) giving each file's bytes: Notepad's line ends, a BOM when not
    ASCII; the README's lines of readable length with the silent forms and a Windows checksum command,
    and no place holders; every file of the download that a text names is there, the flashing
    recipes' firmware among them, for Windows (a COM port) and Linux."""
    __tracebackhide__ = True
    names = [n for n in FILES if n.endswith(".txt")]
    texts = {}
    for name in names:
        data = read(name)
        assert b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b""), "%s has CRLF lines only" % name
        text = data.decode("utf-8-sig")
        assert data.startswith(b"\xef\xbb\xbf") == (not text.isascii()), "%s starts with a BOM" % name
        texts[name] = text
    readme = texts["README.txt"]
    for name in ("README.txt", "README-ja.txt"):
        # A Japanese character takes two columns.
        long_lines = [l for l in texts[name].splitlines()
                      if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in l) > 80]
        assert long_lines == [], "%s's lines wider than 80 columns" % name
        # Both guides give the keyboard stick's keys and the lines that start Drevon under Wine.
        for needed in [KEYBOARD_NAME, "LANG=ja_JP.UTF-8 WINEDLLOVERRIDES=dinput8=n,b wine Drevon.exe",
                       'menu="C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"',
                       'LANG=ja_JP.UTF-8 wine start /wait "$menu\\Drevon (simulated units).lnk"']:
            assert needed in " ".join(texts[name].split()), "%s says %r" % (name, needed)
    for needed in [r"setup\.exe /S", r"setup\.exe /S /D=C:\\", r"Uninstall\.exe\"? /S", r"certutil -hashfile \S+ SHA256",
                   r"Get-FileHash \S+"]:
        assert re.search(needed, readme), "README.txt says %r" % needed
    for placeholder in ["(picture", "<version>", "](", "`"]:
        assert placeholder not in readme, "README.txt holds %r" % placeholder
    for name, text in texts.items():
        for path in re.findall(r"(?<![\w/\\.-])(?:docs|firmware|own-units|simulator)[\\/][\w.-]+\.\w+", text):
            assert path.replace("\\", "/") in FILES, "%s names %s, which the download holds" % (name, path)
    recipes = [l for l in texts["docs/diy-unit.txt"].splitlines() if "flash:w:" in l]
    assert (any("-P COM" in l and "flash:w:firmware\\drevon-unit.hex:i" in l for l in recipes) and
        any("-P /dev/tty" in l and "flash:w:firmware/drevon-unit.hex:i" in l for l in recipes)), (
        "flashing recipes for Windows and Linux with the shipped firmware: %r" % recipes)
    return texts
