"""A scenario group's display and Wine prefix, shared by its cases, and one case: its folder and
the programs it starts, all stopped when it ends."""

import os
import re
import shutil

from rig.app import App, Pad
from rig.desktop import Desktop
from rig.journals import Journal, PadJournal
from rig.prefix import WinePrefix, windows_path
from rig.processes import Processes
from rig.view import MAIN_TITLE

FIXTURE_TITLE = "e2e fixture"


class Group:
    """One group's display and prefix, in build/<preset>/e2e/<name>/."""

    def __init__(self, build_dir, arch, name):
        self.build = os.path.abspath(build_dir)
        self.arch = arch
        self.work = os.path.join(self.build, "e2e", name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.bin = os.path.join(self.build, "bin")
        self.probe = os.path.join(self.build, "e2e", "e2e-probe.exe")
        self.fixture = os.path.join(self.build, "e2e", "e2e-fixture.exe")
        self.processes = Processes()
        self.desktop = None
        self.prefix = None

    def __enter__(self):
        try:
            self.desktop = Desktop(self.processes, self.work)
            self.prefix = WinePrefix(self.desktop.env(), os.path.join(self.work, "prefix"), self.arch,
                                     os.path.join(self.work, "wine.log"), os.path.join(self.build, "e2e-prefix"))
            # The virtual controller, taken in place of Wine's own with dinput8=n,b.
            self.prefix.install_system_dll(os.path.join(self.build, "vpad", "dinput8.dll"))
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            if self.prefix:
                self.prefix.stop()
        finally:
            self.processes.stop_all()

    def case(self, name):
        return Case(self, name)


def case_name(test_name):
    """A folder name for a test: "test_rows[no_units]" gives "rows-no_units"."""
    return re.sub(r"[^\w.-]+", "-", re.sub(r"^test_", "", test_name)).strip("-")


class Case:
    """One case on a group: its files in a folder of its own, and the programs it started."""

    def __init__(self, group, name):
        self.group = group
        self.name = name
        self.dir = os.path.join(group.work, name)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.processes, self.prefix, self.desktop = group.processes, group.prefix, group.desktop
        self.probe = group.probe
        self.apps = []
        self.runs = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def file(self, name):
        return os.path.join(self.dir, name)

    def _start(self, app):
        self.apps.append(app)
        return app

    def start_program(self, exe, title, log_name, args=(), journal=None, **env):
        """Any program with args, its window titled title, in the prefix's environment with env added;
        Wine's output goes to the case's file log_name. journal: the stand-in's, when it is Drevon."""
        return self._start(App(self, exe, title, self.prefix.env(**env), log_name, journal=journal, args=args))

    def start_fixture(self):
        """The rig's own dialog, shaped like the program's."""
        return self.start_program(self.group.fixture, FIXTURE_TITLE, "fixture.log")

    def start_drevon(self, units=None, pads=1, pad_names=None, pad_faults=None, zantry=None, exe=None, wait=True):
        """Starts the program with the stand-in's settings and the virtual controller.
        units: the stand-in's unit list (None: its default four); pads: controllers attached."""
        self.runs += 1
        run = "%d-" % self.runs
        journal = Journal(self.file(run + "zantry.log"))
        pad_journal = PadJournal(self.file(run + "vpad.log"))
        pad = Pad(self.file(run + "pad.txt"))
        extra = {
            "ZANTRY_JOURNAL": windows_path(journal.path),
            "VPAD_JOURNAL": windows_path(pad_journal.path),
            "VPAD_STATE_FILE": windows_path(pad.path),
            "VPAD_COUNT": str(pads),
            "WINEDLLOVERRIDES": "dinput8=n,b",
            # Tests that set bad settings on purpose see no settings window, unless they ask for it.
            "ZANTRY_NOTICE": "0",
        }
        if units is not None:
            extra["ZANTRY_UNITS"] = ",".join(str(u) for u in units) or "none"
        if pad_names:
            extra["VPAD_NAMES"] = "|".join(pad_names)
        if pad_faults:
            extra["VPAD_FAULTS"] = pad_faults
        extra.update(zantry or {})
        app = self._start(App(self, exe or os.path.join(self.group.bin, "Drevon.exe"), MAIN_TITLE,
                              self.prefix.env(**extra), run + "drevon.log", journal, pad_journal, pad))
        if wait:
            app.wait_main()
        return app

    def screenshot(self, name):
        return self.desktop.screenshot(self.file(name + ".png"))

    def stop(self):
        while self.apps:
            self.apps.pop().stop()
