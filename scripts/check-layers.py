"""Holds the layers of docs/architecture.md: every #include "..." of a tracked C++ source must stay in
its own folder, reach a folder its row of the page's table allows, or be one of the page's named
exceptions. Prints each offending include with the rule it breaks; exits 1 if there is any.
    python3 scripts/check-layers.py [ROOT]"""

import os
import re
import subprocess
import sys

PAGE = "docs/architecture.md"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ("*.cpp", "*.h", "*.c")


def table(lines, header):
    """The rows of the page's table whose header row is header, as lists of cells."""
    rows = []
    for i, line in enumerate(lines):
        if [c.strip() for c in line.strip().strip("|").split("|")] == header:
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    sys.exit("%s: no table headed | %s |" % (PAGE, " | ".join(header)))


def names(cell):
    """The paths a cell names in backticks; ["" ] (every path) for "any folder"."""
    return [""] if cell == "any folder" else re.findall(r"`([^`]+)`", cell)


def within(path, name):
    """True when path is the file name or lies in the folder name (which ends in /)."""
    return path.startswith(name) if name.endswith("/") or name == "" else path == name


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(os.path.join(root, PAGE), encoding="utf-8") as page:
        lines = page.read().splitlines()
    layers = {row[0].strip("`"): names(row[1]) for row in table(lines, ["folder", "may include"])}
    exceptions = [(names(row[0]), names(row[1])) for row in table(lines, ["file", "may also include", "why"])]
    tracked = subprocess.run(["git", "-C", root, "ls-files", *SOURCES], check=True, capture_output=True,
                             text=True).stdout.split()
    known = set(tracked)
    findings = 0
    for source in tracked:
        folders = [f for f in layers if source.startswith(f)]
        if not folders:
            print("%s: its folder has no row in %s's table of layers" % (source, PAGE))
            findings += 1
            continue
        folder = max(folders, key=len)
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                written = match.group(1)
                beside = os.path.normpath(os.path.join(os.path.dirname(source), written))
                target = beside if beside in known else written
                where = "%s:%d: #include \"%s\"" % (source, number, written)
                if target not in known:
                    print("%s: names no tracked file (an include is found beside its file or from the top)" % where)
                    findings += 1
                elif not (target.startswith(folder) or any(within(target, n) for n in layers[folder]) or any(
                        any(within(source, f) for f in files) and any(within(target, n) for n in targets)
                        for files, targets in exceptions)):
                    print("%s: against the layers (%s may include its own files and %s) and not an exception in %s" %
                          (where, folder, ", ".join(layers[folder]) or "nothing else", PAGE))
                    findings += 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
