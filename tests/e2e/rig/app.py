"""One run of a program under test: the probe's readings of it, a user's actions on it, and, for
Drevon, its journals and the virtual controller's stick and buttons."""

import json
import os
import time

from rig.checks import SETTLE_SECONDS, SETUP_SECONDS, wait_until
from rig.journals import now, sending_ticks
from rig.prefix import windows_path
from rig.view import FIELD_TITLE, IDC_BAND_LIST, IDC_RESCAN, View, centre


class Pad:
    """The virtual controller's stick and buttons, written to the file it reads on every state read."""

    def __init__(self, path):
        self.path = path
        self.set()

    def set(self, x=0, y=0, *buttons):
        text = "%d %d %s\n" % (x, y, " ".join("1" if b else "0" for b in (buttons or (0, 0))))
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, self.path)


class App:
    """One run of a program. host: what it runs with (processes, prefix, probe, desktop, file());
    journal, pad_journal, pad: this run's, for Drevon; args: the program's arguments."""

    def __init__(self, host, exe, title, env, log_name, journal=None, pad_journal=None, pad=None, args=()):
        self.host = host
        self.desktop = host.desktop
        self.title = title
        self.journal, self.pad_journal, self.pad = journal, pad_journal, pad
        log = open(host.file(log_name), "ab")
        self.proc = host.processes.start(["wine", windows_path(exe)] + list(args), env, log,
                                         cwd=os.path.dirname(exe))

    def _probe(self, *args, timeout=30):
        return self.host.prefix.run([windows_path(self.host.probe)] + [str(a) for a in args], timeout=timeout)

    # Readings.

    def view(self, title=None):
        """The windows of the process owning the window titled title (this one's), and of the
        processes it started."""
        __tracebackhide__ = True
        out = self._probe("state", title or self.title)
        assert out.returncode == 0, (
            "probe failed (exit status %d): %s" % (out.returncode, out.stderr.decode(errors="replace")))
        return View(json.loads(out.stdout.decode("utf-8")))

    def figures(self):
        """The process's USER and GDI objects, handles and memory, as the probe reads them."""
        __tracebackhide__ = True
        figures = json.loads(self._probe("figures", self.title).stdout.decode("utf-8"))
        assert figures.get("found"), "probe found no process for %r" % self.title
        return figures

    def repaint(self):
        """Makes the main window and its children repaint whole through the probe, as a restore
        does; returns once they are drawn."""
        __tracebackhide__ = True
        out = self._probe("repaint", self.title)
        assert out.returncode == 0, "the probe's repaint: %s" % out.stdout.decode(errors="replace")

    def wait_view(self, predicate, timeout, what):
        """Reads the windows until predicate(view) holds; gives that view."""
        holder = {}

        def ready():
            v = self.view()
            holder["view"] = v
            return v.found and predicate(v)
        wait_until(ready, timeout, what, interval=0.2)
        return holder["view"]

    def wait_field(self, timeout=SETUP_SECONDS):
        """Waits for the stand-in's field view, which its own process opens beside the program's."""
        return self.wait_view(lambda v: v.window(FIELD_TITLE) is not None, timeout, "the field view")

    def wait_main(self, timeout=SETUP_SECONDS):
        return self.wait_view(lambda v: v.main and v.main["visible"] and v.message_box() is None
                              and v.control(IDC_BAND_LIST) is not None and len(v.control(IDC_BAND_LIST)["rows"]) == 4,
                              timeout, "the main dialog")

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        wait_until(lambda: not self.running(), timeout, "the program to exit")
        return self.proc.returncode

    # A user's hands.

    def key(self, *keys):
        self.desktop.key(*keys)

    def click(self, x, y):
        self.desktop.click(x, y)

    def click_close_box(self, title=None):
        """The close button of the window manager's frame around the window titled title (this one's)."""
        self.desktop.click(*self.desktop.close_box(title or self.title))

    def click_control(self, ident, window=None):
        v = self.view()
        if window is not None:
            window = v.window(window)
        self.desktop.click(*centre(v.control(ident, window)["rect"]))

    def toggle(self, row):
        """Clicks the check box of a band row, as a user does, and waits to see it flip."""
        before = self.view()
        ticked = before.rows[row][2]
        self.desktop.click(*before.control(IDC_BAND_LIST)["rows"][row]["check_point"])
        return self.wait_view(lambda v: v.rows[row][2] != ticked, 5, "row %d to flip" % row)

    def set_ticks(self, ticks, v):
        """Clicks the rows whose tick in the reading v differs from ticks[row]."""
        for row, (_, _, ticked) in enumerate(v.rows):
            if ticked != ticks[row]:
                self.toggle(row)

    def rescan(self):
        """Clicks Rescan and waits for its four opens; gives the calls since the click and a reading
        taken after them (the probe is served between the dialog's messages, so after the rescan)."""
        mark = self.journal.mark()
        self.click_control(IDC_RESCAN)
        wait_until(lambda: sum(e["entry"] == "TxOpen" for e in self.journal.calls(mark)) >= 4, 10,
                   "the rescan's four opens")
        v = self.view()
        return self.journal.calls(mark), v

    def rescan_clicks(self, count, pause_ms, timeout):
        """Clicks Rescan count times through the probe, each click's BN_CLICKED sent and waited for."""
        __tracebackhide__ = True
        result = json.loads(self._probe("rescan", self.title, count, pause_ms, timeout=timeout).stdout.decode("utf-8"))
        assert result.get("sent") == count, "rescan clicks that went through"
        return result

    def open_about(self):
        """Opens the About box from the system menu. Alt+Space opens the menu with its first item
        selected; Up wraps round to the last item, the About item appended at the end. (Its mnemonic
        A is shared with Wine's own About item, which comes first.)"""
        self.key("alt+space")
        self.wait_view(View.system_menu, 5, "the system menu")
        self.key("Up", "Return")
        return self.wait_view(lambda v: v.about_box() is not None, 5, "the About box")

    def screenshot(self, name):
        return self.desktop.screenshot(self.host.file(name + ".png"))

    # The controller's stick and buttons, and what the models receive.

    def drive(self, x=0, y=0, b0=0, b1=0, seconds=0.6):
        """Holds the stick and buttons for a while, lets go, and gives the sends of the ticks that
        read them held, tick by tick, as Ticks: lists of (band, kind, value), and the times the
        ticks read the controller in starts."""
        mark, since = self.journal.mark(), now()
        self.pad.set(x, y, b0, b1)
        time.sleep(seconds)
        self.pad.set()
        self.settle(since)
        return sending_ticks(self.pad_journal, self.journal.entries()[mark:], since)

    def settle(self, since):
        """Returns once every tick that may have read the stick as it was before now is done: the
        program's next call of the controller ends them all, as its ticks run one at a time. A
        program that has not called the controller since the time since runs no tick to wait for."""
        released = now()

        def calls_after(t):
            return any(e["time"] > t and e["entry"].endswith(".Acquire") for e in self.pad_journal.entries())
        if calls_after(since):
            wait_until(lambda: calls_after(released), SETTLE_SECONDS, "the controller's next call")
        else:
            time.sleep(0.3)

    def quiet_for(self, seconds, what):
        """Checks that nothing is sent for a while."""
        __tracebackhide__ = True
        mark = self.journal.mark()
        time.sleep(seconds)
        assert self.journal.sends(mark) == [], what

    def close(self):
        """Posts WM_CLOSE to the window, as the user's close does, so the program ends its own way;
        True if the window was there to take it."""
        return self._probe("close", self.title, timeout=20).returncode == 0

    def stop(self):
        self.host.processes.stop(self.proc)
