"""The installer in a fresh prefix, silent as an administrator's script runs it: its files, its two
Start-menu entries and its registration; the installed programs; an uninstall that takes away what
it installed, and only that."""

import os
import sys

from download import (FILES, check_simulator_drives_four_units, check_without_library, drive_c, files_under,
                     package_file)
from rig import App, box_text, check, check_equal, main, ok_button, wait_until, windows_path

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drevon"
MENU = ("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
ENTRIES = {"Drevon.lnk": "Drevon.exe", "Drevon (simulated units).lnk": "simulator\\Drevon.exe"}
TOOLS = ("Tools", "Drevon")  # where /D= puts it: C:\Tools\Drevon


def wine(s, argv, timeout=60):
    # Wine's menu builder would put the entries into the real desktop's menus.
    return s.prefix.run(argv, timeout=timeout, WINEDLLOVERRIDES="winemenubuilder.exe=d")


def install(s, *args):
    setup, _ = package_file(s, "-setup.exe")
    check_equal(wine(s, [setup, "/S"] + list(args)).returncode, 0, "the silent installer's exit status")


def uninstall(s, folder):
    """Runs the uninstaller silently and waits for it: it runs from a copy of itself in the temporary
    folder, so the first process ends before the work is done."""
    check_equal(wine(s, [os.path.join(folder, "Uninstall.exe"), "/S"]).returncode, 0, "the uninstaller's exit status")
    wait_until(lambda: not os.path.exists(os.path.join(folder, "Uninstall.exe")) and registration(s) is None,
               30, "the uninstall to finish")


def registration(s):
    """The uninstall key's values, or None when there is no such key."""
    out = s.prefix.run(["reg", "query", UNINSTALL_KEY])
    if out.returncode != 0:
        return None
    values = {}
    for line in out.stdout.decode("utf-8", errors="replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
    return values


def menu_entries(s):
    folder = drive_c(s, *MENU)
    return sorted(n for n in os.listdir(folder) if n.startswith("Drevon")) if os.path.isdir(folder) else []


def prefix_files(s):
    # The temporary folders hold the uninstaller's copy of itself, which Windows drops at the next boot.
    return [f for f in files_under(drive_c(s)) if "/Temp/" not in f and not f.startswith("windows/temp/")]


def silent_install_places_files_menu_and_registration(s):
    _, version = package_file(s, "-setup.exe")
    install(s, r"/D=C:\%s" % "\\".join(TOOLS))
    folder = drive_c(s, *TOOLS)
    check_equal(files_under(folder), sorted(FILES + ["Uninstall.exe"]), "installed files")
    check_equal(menu_entries(s), sorted(ENTRIES), "Start-menu entries")
    for entry, target in ENTRIES.items():
        with open(os.path.join(drive_c(s, *MENU), entry), "rb") as f:
            link = f.read()
        path = r"C:\%s\%s" % ("\\".join(TOOLS), target)
        check(path.encode() in link or path.encode("utf-16-le") in link, "%s starts %s" % (entry, path))
    values = registration(s)
    check(values is not None, "the uninstaller is registered")
    size_kib = sum(os.path.getsize(os.path.join(folder, f)) for f in files_under(folder)) // 1024
    expected = {"DisplayName": "Drevon", "DisplayVersion": version, "Publisher": "Drevon",
                "InstallLocation": r"C:\Tools\Drevon", "UninstallString": r'"C:\Tools\Drevon\Uninstall.exe"'}
    check_equal({k: values.get(k) for k in expected}, expected, "registration")
    check(abs(int(values["EstimatedSize"], 16) - size_kib) <= 2, "EstimatedSize %s KiB against %d KiB"
          % (values["EstimatedSize"], size_kib))


def installed_simulator_drives_four_units(s):
    check_simulator_drives_four_units(s, drive_c(s, *TOOLS))


def installed_program_without_library(s):
    check_without_library(s, drive_c(s, *TOOLS))


def uninstall_keeps_the_users_library(s):
    folder = drive_c(s, *TOOLS)
    users = os.path.join(folder, "ZantryLib.DLL")
    with open(users, "wb") as f:
        f.write(b"the maker's library")
    uninstall(s, folder)
    check_equal(files_under(folder), ["ZantryLib.DLL"], "what the uninstall leaves in the folder")
    check_equal(menu_entries(s), [], "Start-menu entries after the uninstall")
    os.remove(users)
    os.rmdir(folder)


def users_library_message(view):
    """The window, of those the uninstaller shows, that says the user's library stays."""
    for w in view.windows:
        if w["visible"] and any("ZantryLib.DLL stays" in t for t in box_text(w)):
            return w
    return None


def uninstall_by_hand_says_the_users_library_stays(s):
    """A user runs the uninstaller and clicks through it: it says that the maker's library stays."""
    _, version = package_file(s, "-setup.exe")
    install(s, r"/D=C:\%s" % "\\".join(TOOLS))
    folder = drive_c(s, *TOOLS)
    users = os.path.join(folder, "ZantryLib.DLL")
    with open(users, "wb") as f:
        f.write(b"the maker's library")
    # The window's caption is the name, the word and the page's subcaption, a space.
    title = "Drevon %s Uninstall " % version
    app = App(s, os.path.join(folder, "Uninstall.exe"), title, s.prefix.env(), s.case + "-uninstall.log")
    app.wait_view(lambda v: v.control(1) is not None and v.control(1)["text"] == "&Uninstall", 20,
                  "the uninstaller's confirm page")
    app.click_control(1)
    box = users_library_message(app.wait_view(users_library_message, 20, "the message about ZantryLib.DLL"))
    # The folder as the uninstaller was started: by the rig, through Wine's Z: drive.
    check_equal(box_text(box), ["ZantryLib.DLL stays in %s: it is the transmitter maker's library, which "
                                "Drevon did not install. Delete it yourself if you no longer need it."
                                % windows_path(folder)], "the message")
    s.desktop.click(*ok_button(box))
    app.wait_view(lambda v: v.control(1) is not None and v.control(1)["text"] == "&Close", 20, "the finished page")
    app.click_control(1)
    wait_until(lambda: not app.view().found, 10, "the uninstaller to close")
    check_equal(registration(s), None, "the registration after the uninstall")
    check_equal(files_under(folder), ["ZantryLib.DLL"], "what the uninstall leaves in the folder")
    os.remove(users)
    os.rmdir(folder)


def default_install_then_uninstall_leaves_nothing(s):
    before = prefix_files(s)
    install(s)
    folder = drive_c(s, "Program Files", "Drevon")
    check_equal(files_under(folder), sorted(FILES + ["Uninstall.exe"]), "files in the default folder")
    uninstall(s, folder)  # waits for the registration to go
    check(not os.path.exists(folder), "the installation folder is gone")
    after = prefix_files(s)
    check_equal((sorted(set(after) - set(before)), sorted(set(before) - set(after))), ([], []),
                "files left behind by the uninstall, and files of the prefix it took away")


if __name__ == "__main__":
    sys.exit(main([silent_install_places_files_menu_and_registration, installed_simulator_drives_four_units,
                   installed_program_without_library, uninstall_keeps_the_users_library,
                   uninstall_by_hand_says_the_users_library_stays,
                   default_install_then_uninstall_leaves_nothing]))
