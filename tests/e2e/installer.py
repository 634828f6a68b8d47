"""The installer in a fresh prefix, silent as an administrator's script runs it: its files, its three
Start-menu entries, its registration and Wine's override; the installed programs, the simulator's
entry driven by keys; a reinstall that replaces the install, silent and clicked through in English
and Japanese; an uninstall that takes away what it installed, and only that."""

import os
import re
import shutil
import time

import pytest

from download import (DLL_NOT_FOUND_EXIT, FILES, KEYBOARD_NAME, check_simulator_drives_four_units,
                      check_without_library, files_under, package_file)
from rig.checks import wait_until
from rig.prefix import ROOT, windows_path
from rig.rules import expected_rows
from rig.journals import Journal
from rig.view import BANDS, IDOK, MAIN_TITLE, box_text, ok_button

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drevon"
MENU = ("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
# Each entry's program and words of its description, which says what the entry needs.
ENTRIES = {"Drevon.lnk": ("DrevonStart.exe", "needs the maker's ZantryLib.DLL in %s. Until then, start Drevon (simulated units)"),
           "Drevon (own units).lnk": ("own-units\\Drevon.exe", "set in own-units\\ZantryLib.ini"),
           "Drevon (simulated units).lnk": ("simulator\\Drevon.exe", "four simulated units")}
TOOLS = ("Tools", "Drevon")  # where /D= puts it: C:\Tools\Drevon
TOOLS_PATH = "C:\\" + "\\".join(TOOLS)
OTHER = ("Other", "Drevon")


# The rig runs Wine in Japanese; these runs are an English system's, whose installer speaks English.
ENGLISH = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
WINE_OVERRIDES = r"HKCU\Software\Wine\AppDefaults\Drevon.exe\DllOverrides"


def wine(prefix, argv, timeout=60):
    # Wine's menu builder would put the entries into the real desktop's menus.
    return prefix.run(argv, timeout=timeout, WINEDLLOVERRIDES="winemenubuilder.exe=d", **ENGLISH)


def dinput8_override(prefix):
    """Wine's DLL override for dinput8 in programs named Drevon.exe, or None."""
    out = prefix.run(["reg", "query", WINE_OVERRIDES, "/v", "dinput8"])
    if out.returncode != 0:
        return None
    parts = [l.split(None, 2) for l in out.stdout.decode("utf-8", errors="replace").splitlines()]
    return next((p[2] for p in parts if len(p) == 3 and p[0] == "dinput8"), None)


def registration(prefix):
    """The uninstall key's values, or None when there is no such key."""
    out = prefix.run(["reg", "query", UNINSTALL_KEY])
    if out.returncode != 0:
        return None
    values = {}
    for line in out.stdout.decode("utf-8", errors="replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
    return values


def apps_entries(prefix):
    """The uninstall keys whose display name is Drevon: the Apps entries."""
    out = prefix.run(["reg", "query", UNINSTALL_KEY.rsplit("\\", 1)[0], "/s", "/v", "DisplayName"])
    keys, key = [], None
    for line in out.stdout.decode("utf-8", errors="replace").splitlines():
        if line.startswith("HKEY_"):
            key = line.strip()
        elif line.split(None, 2)[-1:] == ["Drevon"] and "DisplayName" in line:
            keys.append(key)
    return keys


def menu_entries(prefix):
    folder = prefix.drive_c(*MENU)
    return sorted(n for n in os.listdir(folder) if n.startswith("Drevon")) if os.path.isdir(folder) else []


def prefix_files(prefix):
    # The temporary folders hold the uninstaller's copy of itself, which Windows drops at the next boot.
    return [f for f in files_under(prefix.drive_c()) if "/Temp/" not in f and not f.startswith("windows/temp/")]


@pytest.fixture(scope="module")
def setup_exe(group):
    """The installer the build packed, and its version."""
    return package_file(group, "-setup.exe")


@pytest.fixture
def install(group, setup_exe):
    """A function: install(*args) runs the installer silently with those arguments."""
    def run(*args):
        __tracebackhide__ = True
        assert wine(group.prefix, [setup_exe[0], "/S"] + list(args)).returncode == 0, (
            "the silent installer's exit status")
    return run


@pytest.fixture
def installed(group, install):
    """Drevon installed silently to C:\\Tools\\Drevon, unless it already is; gives the folder."""
    folder = group.prefix.drive_c(*TOOLS)
    values = registration(group.prefix)
    if not os.path.exists(os.path.join(folder, "Uninstall.exe")) or (values or {}).get("InstallLocation") != TOOLS_PATH:
        install("/D=" + TOOLS_PATH)
    return folder


def uninstall_silently(case, folder, _version=None):
    """Runs the uninstaller silently and waits for it: it runs from a copy of itself in the temporary
    folder, so the first process ends before the work is done."""
    __tracebackhide__ = True
    assert wine(case.prefix, [os.path.join(folder, "Uninstall.exe"), "/S"]).returncode == 0, (
        "the uninstaller's exit status")
    wait_until(lambda: not os.path.exists(os.path.join(folder, "Uninstall.exe")) and registration(case.prefix) is None,
               30, "the uninstall to finish")


def installer_text(language, name, **values):
    """One of the installer's own texts in language (English, Japanese), as cmake/packaging gives
    it, with values for its variables ("INSTDIR", "{DREVON_VERSION}")."""
    with open(os.path.join(ROOT, "cmake", "packaging", language + ".nsh"), encoding="utf-8") as f:
        script = f.read().replace("\\\n", "")
    text = re.search(r'^LangString %s \S+ "(.*)"$' % name, script, re.M).group(1)
    text = text.replace("$\\r$\\n", "\n").replace('$\\"', '"')
    for variable, value in values.items():
        text = text.replace("$" + variable, value)
    return text


# The uninstaller's caption (the name, the word, the page's subcaption: a space) and buttons.
UNINSTALLER = {"English": ("Drevon %s Uninstall ", "&Uninstall", "&Close", ENGLISH),
               "Japanese": ("Drevon %s アンインストール ", "ｱﾝｲﾝｽﾄｰﾙ(&U)", "閉じる(&C)", {})}


def uninstall_by_hand(case, folder, version, language="English"):
    """A user runs the uninstaller and clicks through it: it says that the maker's library stays."""
    title, uninstall, close, env = UNINSTALLER[language]
    app = case.start_program(os.path.join(folder, "Uninstall.exe"), title % version, "uninstall.log", **env)
    # The folder as the uninstaller was started: by the rig, through Wine's Z: drive.
    message = installer_text(language, "DREVON_LIBRARY_STAYS", INSTDIR=windows_path(folder))

    def next_button(text):
        return lambda v: v.control(IDOK) is not None and v.control(IDOK)["text"] == text

    def message_box(view):
        return next((w for w in view.windows if w["visible"] and box_text(w) == [message]), None)

    app.wait_view(next_button(uninstall), 20, "the uninstaller's confirm page")
    app.desktop.window_screenshot(title % version, case.file("uninstall-page-%s.png" % language))
    app.click_control(IDOK)
    box = message_box(app.wait_view(message_box, 20, "the message about ZantryLib.DLL"))
    app.click(*ok_button(box))
    app.wait_view(next_button(close), 20, "the finished page")
    app.click_control(IDOK)
    wait_until(lambda: not app.view().found, 10, "the uninstaller to close")


def uninstall_by_hand_in_japanese(case, folder, version):
    uninstall_by_hand(case, folder, version, "Japanese")


def test_silent_install_places_files_menu_and_registration(group, setup_exe, installed):
    prefix = group.prefix
    assert files_under(installed) == sorted(FILES + ["Uninstall.exe"]), "installed files"
    assert menu_entries(prefix) == sorted(ENTRIES), "Start-menu entries"
    for entry, (target, description) in ENTRIES.items():
        with open(os.path.join(prefix.drive_c(*MENU), entry), "rb") as f:
            link = f.read()
        for what in ["%s\\%s" % (TOOLS_PATH, target), description.replace("%s", TOOLS_PATH)]:
            assert what.encode() in link or what.encode("utf-16-le") in link, "%s holds %r" % (entry, what)
    assert dinput8_override(prefix) == "native,builtin", "Wine's dinput8 override for Drevon.exe"
    values = registration(prefix)
    assert values is not None, "the uninstaller is registered"
    size_kib = sum(os.path.getsize(os.path.join(installed, f)) for f in files_under(installed)) // 1024
    expected = {"DisplayName": "Drevon", "DisplayVersion": setup_exe[1], "Publisher": "Drevon",
                "InstallLocation": TOOLS_PATH, "UninstallString": '"%s\\Uninstall.exe"' % TOOLS_PATH}
    assert {k: values.get(k) for k in expected} == expected, "registration"
    assert abs(int(values["EstimatedSize"], 16) - size_kib) <= 2, ("EstimatedSize %s KiB against %d KiB"
        % (values["EstimatedSize"], size_kib))


def test_installed_simulator_drives_four_units(drevon, installed):
    check_simulator_drives_four_units(drevon, installed)


def test_simulator_entry_drives_by_keys(case, installed):
    """The simulator's Start-menu entry, started as the guide says under Wine: the override the
    installer set makes Wine take the layer beside it, whose keyboard stick is the only controller
    (the system's DirectInput here lists none), and the arrow keys drive all four units."""
    journal = Journal(case.file("zantry.log"))
    start = case.prefix.drive_c("windows", "system32", "start.exe")
    entry = "C:\\" + "\\".join(MENU) + "\\Drevon (simulated units).lnk"
    app = case.start_program(start, MAIN_TITLE, "drevon.log", args=["/wait", entry], journal=journal,
                             VPAD_COUNT="0", ZANTRY_JOURNAL=windows_path(journal.path),
                             WINEDLLOVERRIDES="winemenubuilder.exe=d")
    try:
        view = app.wait_main()
        assert view.joy_name == KEYBOARD_NAME, "the controller's name"
        mark = journal.mark()
        app.desktop.xdotool("keydown", "Up")
        time.sleep(1.0)
        app.desktop.xdotool("keyup", "Up")
        time.sleep(0.3)
        sent = {(band, kind, value) for _, band, kind, value in journal.sends(mark)}
        assert sent == {(band, kind, 0) for band in BANDS for kind in ("boost", "command")}, (
            "what Up sent to the four units")
        app.quiet_for(1.0, "the keys let go")
    finally:
        # Drevon is start's child, outside the rig's process group: closed here, or its files stay locked.
        if app.close():
            wait_until(lambda: not app.view().found, 20, "Drevon to close")


def test_installed_program_without_library(case, installed):
    check_without_library(case, installed)


def test_start_entry_without_library_says_what_it_needs(case, installed):
    """The "Drevon" entry's program with no maker's library: where Windows' loader says only which
    library failed, and Wine says nothing, a box says what Drevon needs and what to start until then."""
    app = case.start_program(os.path.join(installed, "DrevonStart.exe"), "Drevon", "start.log")
    box = app.wait_view(lambda v: v.main is not None and v.main["visible"], 20, "the box").main
    app.desktop.window_screenshot("Drevon", case.file("start-without-library.png"))
    assert (box_text(box) == ["Drevon cannot start without the transmitter maker's ZantryLib.DLL, which is not in %s "
        "or cannot be loaded (status 0xC0000135).\n\nCopy the maker's ZantryLib.DLL into "
        "that folder, beside Drevon.exe, and start Drevon again. Until then, start \"Drevon "
        "(simulated units)\" to try Drevon with simulated units." % windows_path(installed)]), "the box"
    app.click(*ok_button(box))
    assert app.wait_exit(20) == DLL_NOT_FOUND_EXIT, "the start program's exit status: Drevon's"


def test_start_entry_starts_drevon(drevon, installed):
    """With a library beside Drevon.exe (ours, standing in for the maker's), the entry's program
    starts Drevon, and ends when Drevon does."""
    library = os.path.join(installed, "ZantryLib.DLL")
    shutil.copyfile(os.path.join(installed, "simulator", "ZantryLib.DLL"), library)
    try:
        app = drevon(exe=os.path.join(installed, "DrevonStart.exe"))
        assert app.view().rows == expected_rows(BANDS), "rows with the library's own four units"
        app.key("Escape")
        assert app.wait_exit(20) == 0, "the start program's exit status once Drevon has closed"
    finally:
        os.remove(library)


@pytest.mark.parametrize("args, folder", [pytest.param([], TOOLS, id="no_folder_given"),
                                          pytest.param(["/D=C:\\" + "\\".join(OTHER)], OTHER, id="another_folder")])
def test_silent_reinstall_replaces_the_install(case, installed, install, args, folder):
    """The next installer, run silently, installs into the installed Drevon's folder, or moves it to
    the folder given: one copy, one Apps entry, the user's library kept where it was."""
    users = os.path.join(installed, "ZantryLib.DLL")
    with open(users, "wb") as f:
        f.write(b"the maker's library")
    install(*args)
    target = case.prefix.drive_c(*folder)
    path = "C:\\" + "\\".join(folder)
    assert registration(case.prefix)["InstallLocation"] == path, "the registered folder"
    assert apps_entries(case.prefix) == ["HKEY_LOCAL_MACHINE" + UNINSTALL_KEY[4:]], "Apps entries"
    assert not os.path.exists(case.prefix.drive_c("Program Files", "Drevon")), "no copy in the default folder"
    moved = target != installed
    assert files_under(target) == sorted(FILES + ["Uninstall.exe"] + ([] if moved else ["ZantryLib.DLL"])), (
        "files of the one copy")
    if moved:
        assert files_under(installed) == ["ZantryLib.DLL"], "what the moved install leaves in its old folder"
    os.remove(users)
    if moved:
        os.rmdir(installed)


def finish_page_text(language, version, folder):
    """The last page's text in language for folder. The probe reports a window's own controls, and
    an NSIS page is a dialog inside the installer's window, so the text is read from the
    installer's texts (what the page shows is in finish-page.png)."""
    return installer_text(language, "DREVON_FINISH_TEXT", INSTDIR=folder, **{"{DREVON_VERSION}": version})


# The installer's caption (the name, the word, the page's subcaption: a space), its buttons on the
# folder page and the last page, and what the last page says, on an English and a Japanese system.
INSTALLER = {
    "English": ("Drevon %s Setup ", "&Install", "&Finish", ENGLISH, "",
                ["Drevon {version} is in {folder}.",
                 "copy the maker's ZantryLib.DLL into that folder, beside Drevon.exe",
                 'Until then, start "Drevon (simulated units)"', 'start "Drevon (own units)"']),
    "Japanese": ("Drevon %s セットアップ ", "インストール(&I)", "完了(&F)", {}, "-ja",
                 ["Drevon {version} は {folder} にあります。", "ZantryLib.DLL", '"Drevon (simulated units)"',
                  '"Drevon (own units)"']),
}


@pytest.mark.parametrize("language", ["English", "Japanese"])
def test_reinstall_by_hand_offers_the_installed_folder(case, group, setup_exe, installed, language):
    """A user runs the next installer: it offers the installed folder and installs there, and its
    last page says where the maker's library goes and which entry to start until then; in Japanese
    on a Japanese system (the rig's locale), in English on an English one."""
    path, version = setup_exe
    title, install, finish, env, suffix, words = INSTALLER[language]
    title %= version
    app = case.start_program(path, title, "setup.log", WINEDLLOVERRIDES="winemenubuilder.exe=d", **env)

    def button(text):
        return lambda v: v.control(IDOK) is not None and v.control(IDOK)["text"] == text

    app.wait_view(button(install), 20, "the folder page")
    app.desktop.window_screenshot(title, case.file("folder-page%s.png" % suffix))
    app.click_control(IDOK)
    app.wait_view(button(finish), 60, "the last page")
    app.desktop.window_screenshot(title, case.file("finish-page%s.png" % suffix))
    said = finish_page_text(language, version, TOOLS_PATH)
    for w in words:
        w = w.format(version=version, folder=TOOLS_PATH)
        assert w in said, "the last page says %r: %r" % (w, said)
    app.click_control(IDOK)
    wait_until(lambda: not app.view().found, 20, "the installer to close")
    assert files_under(installed) == sorted(FILES + ["Uninstall.exe"]), "files of the one copy, where it was"
    assert not os.path.exists(case.prefix.drive_c("Program Files", "Drevon")), "no copy in the default folder"
    assert apps_entries(case.prefix) == ["HKEY_LOCAL_MACHINE" + UNINSTALL_KEY[4:]], "Apps entries"


@pytest.mark.parametrize("uninstall", [pytest.param(uninstall_silently, id="silent"),
                                       pytest.param(uninstall_by_hand, id="by_hand"),
                                       pytest.param(uninstall_by_hand_in_japanese, id="by_hand_in_japanese")])
def test_uninstall_keeps_the_users_library(case, setup_exe, installed, uninstall):
    users = os.path.join(installed, "ZantryLib.DLL")
    with open(users, "wb") as f:
        f.write(b"the maker's library")
    uninstall(case, installed, setup_exe[1])
    assert registration(case.prefix) == None, "the registration after the uninstall"
    assert files_under(installed) == ["ZantryLib.DLL"], "what the uninstall leaves in the folder"
    assert menu_entries(case.prefix) == [], "Start-menu entries after the uninstall"
    assert dinput8_override(case.prefix) == None, "Wine's dinput8 override after the uninstall"
    os.remove(users)
    os.rmdir(installed)


def test_default_install_then_uninstall_leaves_nothing(case, install):
    before = prefix_files(case.prefix)
    install()
    folder = case.prefix.drive_c("Program Files", "Drevon")
    assert files_under(folder) == sorted(FILES + ["Uninstall.exe"]), "files in the default folder"
    uninstall_silently(case, folder)  # waits for the registration to go
    assert not os.path.exists(folder), "the installation folder is gone"
    after = prefix_files(case.prefix)
    assert (sorted(set(after) - set(before)), sorted(set(before) - set(after))) == ([], []), (
        "files left behind by the uninstall, and files of the prefix it took away")

