"""End-to-end rig: a private X display with a window manager, a warm Wine prefix, the program
under test, the probe that reads its windows, xdotool for the user's hands, and the journals of
the stand-in transmitter library and the virtual controller.

A scenario file lists its cases and calls main(CASES); each case gets a fresh program on the
group's display and prefix, and everything started here is stopped by process id at the end."""

import argparse
import glob
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MAIN_TITLE = "Drevon - RevorEvudedudu with JoyPad"
ABOUT_TITLE = "バージョン情報 Drevon"
NO_JOY_TEXT = "[ no Joy device enabled ]"
JOY_ERROR_TEXT = "Joy Initialyze Error\r\nmaybe Joy device is not active currentry"
BANDS = (27, 35, 45, 57)


def expected_rows(installed):
    """The band rows as the program fills them: installed bands say so and start ticked."""
    return [("%d MHz" % b, "Installed" if b in installed else "Not Installed", b in installed) for b in BANDS]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure("%s: expected %r, got %r" % (what, expected, actual))


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it gives a true value, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def now():
    """The journals' steady clock: Wine's QueryPerformanceCounter is this clock."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def process_of(launcher, name):
    """The process called name in the session of the launcher (which started that session). For a
    64-bit program Wine's start.exe hands it to a process of its own, no longer its child."""
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                text = f.read()
        except OSError:
            continue
        comm = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        if comm == name[:15] and int(fields[3]) == launcher:
            return int(stat.split("/")[2])
    return None


class Processes:
    """Everything the rig starts, stopped in reverse order by process id (and process group)."""

    def __init__(self):
        self._started = []

    def start(self, argv, env, log, **kwargs):
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                start_new_session=True, **kwargs)
        self._started.append(proc)
        return proc

    def stop(self, proc):
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(2)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(2)

    def stop_all(self):
        while self._started:
            self.stop(self._started.pop())


class Desktop:
    """Xvfb on a display number of its own choosing, with openbox managing its windows."""

    def __init__(self, processes, work, size="1024x768"):
        self.processes = processes
        self.work = work
        self.log = open(os.path.join(work, "x.log"), "ab")
        read_fd, write_fd = os.pipe()
        self.xvfb = processes.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                             size + "x24", "-nolisten", "tcp"],
                                    os.environ.copy(), self.log, pass_fds=(write_fd,))
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 15
        try:
            # Each read waits only for the time left, so an Xvfb that never answers cannot hang it.
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    break
                chunk = os.read(read_fd, 64)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_fd)
        check(number.strip().isdigit(), "Xvfb did not report its display")
        self.display = ":" + number.decode().strip()
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        env = self.env()
        env.update(HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)
        self.openbox = processes.start(["openbox", "--sm-disable", "--config-file",
                                                   os.path.join(HERE, "openbox-rc.xml")], env, self.log)
        wait_until(self._wm_ready, 15, "openbox to manage the display")

    def env(self):
        env = os.environ.copy()
        env["DISPLAY"] = self.display
        return env

    def _wm_ready(self):
        return "window id" in self._query("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env(),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=20)
        return path

    def grab(self, rect, path=None):
        """The screen's pixels in rect (left, top, right, bottom) as raw RGB bytes; with path, also
        saved there as an image."""
        left, top, right, bottom = rect
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "-crop",
                               "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", "rgb:-"],
                              env=self.env(), stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        check(shot.returncode == 0 and len(shot.stdout) == 3 * (right - left) * (bottom - top),
              "a grab of the screen at %s" % (rect,))
        if path:
            subprocess.run(["convert", "-size", "%dx%d" % (right - left, bottom - top), "-depth", "8", "rgb:-",
                            path], input=shot.stdout, check=True, timeout=20)
        return shot.stdout

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=self.log, check=True, timeout=10)

    def _query(self, *argv):
        out = subprocess.run(list(argv), env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                             text=True, timeout=10)
        return out.stdout

    def frame(self, title):
        """The window manager's frame around the window titled title: (left, top, right, bottom)
        and the height of its title bar, from the client's geometry and openbox's frame extents."""
        ids = self._query("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).split()
        check(ids, "no X window titled %r" % title)
        info = self._query("xwininfo", "-id", ids[-1])
        geometry = {k.strip(): int(v) for k, v in (line.split(":", 1) for line in info.splitlines()
                                                   if line.strip().startswith(("Absolute", "Width", "Height")))}
        extents = self._query("xprop", "-id", ids[-1], "_NET_FRAME_EXTENTS").split("=")[-1]
        left, right, top, bottom = (int(v) for v in extents.split(","))
        x, y = geometry["Absolute upper-left X"], geometry["Absolute upper-left Y"]
        return (x - left, y - top, x + geometry["Width"] + right, y + geometry["Height"] + bottom), top

    def close_box(self, title):
        """The close button, at the right end of the title bar (title layout NLIMC)."""
        (_, top, right, _), title_height = self.frame(title)
        return right - 11, top + title_height // 2

    def click(self, x, y):
        self.xdotool("mousemove", x, y, "click", 1)

    def key(self, *keys):
        self.xdotool("key", "--delay", 50, *keys)


class WinePrefix:
    """A Wine prefix with its own warm wineserver: made by the project's prefix script, or, given
    a template, a private copy of that one."""

    def __init__(self, env, prefix, arch, log_path, template=None):
        self.arch = arch
        self.prefix = prefix
        self.log = open(log_path, "ab")
        self.started = False
        make = [os.path.join(ROOT, "scripts", "wine-prefix.sh"), template or prefix, arch, "x11"]
        subprocess.run(make, env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, check=True,
                       timeout=180)
        if template:
            shutil.rmtree(prefix, ignore_errors=True)
            # drive_c is hundreds of megabytes that Wine only reads: hard links make the copy instant.
            # Directories and the registry files (rewritten whole by the server) are real copies.
            os.makedirs(prefix)
            for name in os.listdir(template):
                link = ["-l"] if name == "drive_c" else []
                subprocess.run(["cp", "-a"] + link + [os.path.join(template, name), prefix], check=True)
        self.base_env = dict(env)
        self.base_env.update(WINEPREFIX=prefix, WINEARCH=arch, WINEDEBUG="-all",
                             LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
        # Persistent server first, then Wine's services with their output sent away.
        subprocess.run(["wineserver", "-p"], env=self.base_env, stdin=subprocess.DEVNULL,
                       stdout=self.log, stderr=self.log, check=True)
        self.started = True
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.base_env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def install_system_dll(self, path):
        """Puts a DLL into the prefix's system folder, where Wine looks first (a DLL on WINEPATH
        loses to the system's own copy). Unlinked first: drive_c is hard-linked to the template."""
        target = os.path.join(self.prefix, "drive_c", "windows", "system32", os.path.basename(path))
        if os.path.lexists(target):
            os.remove(target)
        shutil.copy2(path, target)

    def env(self, **extra):
        env = dict(self.base_env)
        env.update(extra)
        return env

    def run(self, argv, timeout=30, **extra):
        return subprocess.run(["wine"] + argv, env=self.env(**extra), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def stop(self):
        if self.started:
            subprocess.run(["wineserver", "-k"], env=self.base_env, stdin=subprocess.DEVNULL,
                           stdout=self.log, stderr=self.log, timeout=30)
            subprocess.run(["wineserver", "-w"], env=self.base_env, stdin=subprocess.DEVNULL,
                           stdout=self.log, stderr=self.log, timeout=30)
            self.started = False


class View:
    """One reading of the program's windows by the probe."""

    def __init__(self, data):
        self.data = data
        self.windows = data.get("windows", [])

    @property
    def found(self):
        return self.data.get("found", False)

    def window(self, title):
        for w in self.windows:
            if w["visible"] and w["title"] == title:
                return w
        return None

    @property
    def main(self):
        for w in self.windows:
            if w["hwnd"] == self.data.get("main"):
                return w
        return None

    def control(self, ident, window=None):
        window = window or self.main
        for c in window["controls"] if window else []:
            if c["id"] == ident:
                return c
        return None

    @property
    def joy_name(self):
        return self.control(1002)["text"]

    @property
    def rows(self):
        """(freq, status, checked) of every band row."""
        return [(r["texts"][0], r["texts"][1], r["state_image"] == 2) for r in self.control(1000)["rows"]]

    @property
    def log(self):
        return self.control(1003)["items"]

    @property
    def selected(self):
        return self.control(1003)["selected"]

    def message_box(self):
        """The open message box (a dialog of the process other than the main one and the About box)."""
        for w in self.windows:
            if w["visible"] and w["hwnd"] != self.data.get("main") and w["class"] == "#32770" \
                    and w["title"] != ABOUT_TITLE:
                return w
        return None

    def about_box(self):
        return self.window(ABOUT_TITLE)

    def foreground_is_main(self):
        return self.data.get("foreground") == self.data.get("main")


def box_text(window):
    """The texts of a message box or dialog: its static texts, in order."""
    return [c["text"] for c in window["controls"] if c["class"].lower() == "static" and c["text"]]


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)


def check_error_box(v, caption):
    """The controller-initialisation message box: its caption, two lines, one OK button and an icon."""
    box = v.message_box()
    check(box is not None, "the message box is open")
    check_equal(box["title"], caption, "message box caption")
    check_equal(box_text(box), [JOY_ERROR_TEXT], "message box text")
    check_equal([c["text"] for c in box["controls"] if c["class"].lower() == "button"], ["OK"], "its buttons")
    check(any(c.get("icon") for c in box["controls"]), "its icon")


def ok_button(box):
    return centre([c for c in box["controls"] if c["text"] == "OK"][0]["rect"])


class Journal:
    """The stand-in library's journal: "<microseconds> <entry> key=value ..." per call."""

    def __init__(self, path):
        self.path = path
        self._entries = []
        self._offset = 0

    def entries(self):
        """Every entry so far; only what was appended since the last call is read and parsed."""
        if not os.path.exists(self.path):
            return []
        with open(self.path, "rb") as f:
            f.seek(self._offset)
            text = f.read()
        complete = text.rfind(b"\n") + 1  # a line being written is read next time
        self._offset += complete
        lines = text[:complete].decode("utf-8", errors="replace").splitlines()
        self._entries.extend(e for e in (parse_journal_line(line) for line in lines) if e)
        return list(self._entries)

    def calls(self, since=0):
        """The library calls from index since of entries() on."""
        return [e for e in self.entries()[since:] if e["entry"].startswith("Tx")]

    def mark(self):
        """An index for 'from now on'."""
        return len(self.entries())

    def sends(self, since=0):
        """Commands and boosts from index since on, as (time, band, kind, value)."""
        out = []
        for e in self.entries()[since:]:
            if e["entry"] == "TxBoost":
                out.append((e["time"], e["band"], "boost", int(e["on"])))
            elif e["entry"] == "TxCommand":
                out.append((e["time"], e["band"], "command", int(e["code"])))
        return out


def parse_journal_line(line):
    """A stamped line of either journal ("<microseconds> <entry> key=value ... [-> result]") as a
    dict of its fields with time, entry, band and, for the controller's calls, result."""
    words = line.split()
    if len(words) < 2 or not words[0].isdigit():
        return None
    entry = dict(w.split("=", 1) for w in words[2:] if "=" in w)
    entry["time"] = int(words[0]) / 1e6
    entry["entry"] = words[1]
    if len(words) >= 4 and words[-2] == "->":
        entry["result"] = words[-1]
    band = entry.get("band", "-")
    entry["band"] = int(band) if band.isdigit() else None
    return entry


def check_handles(calls, served):
    """Checks the stand-in's journal of a whole run against the rules for handles. Each set of four
    opens comes after every handle of the set before it is closed; a handle is closed exactly once,
    by the next rescan or the program's close, and nothing reaches it after its set's first close;
    no call names a handle that is not open; commands and boosts go only to the handle in the slot of
    a band of served[set] (the bands whose rows were ticked), a slot going to the last channel of its
    set whose record reported that band. Gives the handles opened, set by set."""
    sets = []
    live = {}  # open handle -> its set's index
    for e in calls:
        kind, h = e["entry"], e.get("h")
        if kind == "TxOpen":
            if not sets or sets[-1]["opens"] == 4:
                check(not live, "a set opened while handles of the one before are open: %s" % sorted(live))
                sets.append({"opens": 0, "handles": [], "slots": {}, "closes": [], "last": None})
            current = sets[-1]
            current["opens"] += 1
            current["last"] = None
            if e["status"] == "0" and h != "0":
                live[h] = len(sets) - 1
                current["handles"].append(h)
                current["last"] = h
            continue
        check(h in live, "%s on handle %s, which is not open" % (kind, h))
        mine = sets[live[h]]
        if kind == "TxGetInfo":
            check_equal(h, mine["last"], "TxGetInfo only right after the open that gave its handle")
            band = e["band"] if e["written"] in ("record", "band") else 0
            if band in BANDS:
                mine["slots"][band] = h
        elif kind == "TxClose":
            mine["closes"].append(h)
            del live[h]
        else:
            check(not mine["closes"], "%s on handle %s after its set began to close" % (kind, h))
            check(live[h] < len(served) and e["band"] in served[live[h]],
                  "%s to band %s, whose row is not ticked" % (kind, e["band"]))
            check_equal(h, mine["slots"].get(e["band"]), "the handle in the slot of %s MHz" % e["band"])
    check(not live, "handles never closed: %s" % sorted(live))
    for i, one in enumerate(sets):
        check_equal(one["closes"], list(reversed(one["handles"])), "closes of set %d, last opened first" % i)
    return [one["handles"] for one in sets]


TICK_GAP = 0.05


def _split_ticks(sends):
    # The calls of one tick lie within a few milliseconds of each other; ticks are 100 ms apart.
    ticks = []
    for s in sends:
        if ticks and s[0] - ticks[-1][-1][0] < TICK_GAP:
            ticks[-1].append(s)
        else:
            ticks.append([s])
    return ticks


def group_ticks(sends):
    """The sends tick by tick, each tick a list of (band, kind, value)."""
    return [[(band, kind, value) for _, band, kind, value in tick] for tick in _split_ticks(sends)]


def tick_starts(sends):
    return [tick[0][0] for tick in _split_ticks(sends)]


def plan(bands, *steps):
    """What one tick sends: every step, in order, to each band in turn."""
    return [(band, kind, value) for band in bands for kind, value in steps]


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


class PadJournal:
    def __init__(self, path):
        self.path = path

    def lines(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.strip() for line in f if line.strip()]

    def entries(self):
        return [e for e in (parse_journal_line(line) for line in self.lines()) if e]

    def count_calls(self, method):
        """How many calls of a device method ("<time> pad0.Acquire ...") the journal holds."""
        return sum(1 for e in self.entries() if e["entry"].endswith("." + method))


def check_pad_objects(lines):
    """Walks the controller's journal: a rescan makes its DirectInput object only once the reader of
    the one before is released (Unacquire, then the device, then DirectInput), and opens at most one
    controller. Gives the objects still alive at the end, by name ("DirectInput", "pad0")."""
    live, unacquired, created = [], set(), 0
    for e in filter(None, map(parse_journal_line, lines)):
        call, result = e["entry"], e.get("result")
        name, _, method = call.rpartition(".")
        if call == "DirectInput8Create":
            check(not live, "a reader made while the old one's %s are alive" % live)
            created = 0
            if result == "0x00000000":
                live.append("DirectInput")
        elif method == "CreateDevice":
            created += 1
            check_equal(created, 1, "CreateDevice calls of one reader")
            if result == "0x00000000":
                live.append("pad" + e["pad"])
        elif method == "Unacquire":
            unacquired.add(name)
        elif method == "Release" and result == "0":
            check(name in live, "%s released past zero" % name)
            if name == "DirectInput":
                check_equal(live, ["DirectInput"], "objects alive as DirectInput is released")
            else:
                check(name in unacquired, "%s released without Unacquire" % name)
                unacquired.discard(name)
            live.remove(name)
    return live


class App:
    """One run of the program under test."""

    def __init__(self, session, exe, title, env, log_name):
        self.session = session
        self.title = title
        log = open(os.path.join(session.work, log_name), "ab")
        self.proc = session.processes.start(["wine", windows_path(exe)],
                                            env, log, cwd=os.path.dirname(exe))
        session.apps.append(self)

    def view(self):
        out = self.session.prefix.run([windows_path(self.session.probe), "state", self.title], timeout=30)
        check(out.returncode == 0, "probe failed: %s" % out.stderr.decode(errors="replace"))
        return View(json.loads(out.stdout.decode("utf-8")))

    def figures(self):
        """The process's USER and GDI objects, handles and memory, as the probe reads them."""
        out = self.session.prefix.run([windows_path(self.session.probe), "figures", self.title], timeout=30)
        figures = json.loads(out.stdout.decode("utf-8"))
        check(figures.get("found"), "probe found no process for %r" % self.title)
        return figures

    def rescan_clicks(self, count, pause_ms, timeout):
        """Clicks Rescan count times through the probe, each click's BN_CLICKED sent and waited for."""
        out = self.session.prefix.run([windows_path(self.session.probe), "rescan", self.title, str(count),
                                       str(pause_ms)], timeout=timeout)
        result = json.loads(out.stdout.decode("utf-8"))
        check_equal(result.get("sent"), count, "rescan clicks that went through")
        return result

    def repaint(self):
        """Makes the main window and its children repaint whole through the probe, as a restore
        does; returns once they are drawn."""
        out = self.session.prefix.run([windows_path(self.session.probe), "repaint", self.title], timeout=30)
        check(out.returncode == 0, "the probe's repaint: %s" % out.stdout.decode(errors="replace"))

    def wait_view(self, predicate, timeout, what):
        """Reads the windows until predicate(view) holds; gives that view."""
        holder = {}

        def ready():
            v = self.view()
            holder["view"] = v
            return v.found and predicate(v)
        wait_until(ready, timeout, what, interval=0.2)
        return holder["view"]

    def wait_main(self, timeout=20):
        return self.wait_view(lambda v: v.main and v.main["visible"] and v.message_box() is None
                              and v.control(1000) is not None and len(v.control(1000)["rows"]) == 4,
                              timeout, "the main dialog")

    def toggle(self, row):
        """Clicks the check box of a band row, as a user does, and waits to see it flip."""
        before = self.view()
        ticked = before.rows[row][2]
        self.session.desktop.click(*before.control(1000)["rows"][row]["check_point"])
        return self.wait_view(lambda v: v.rows[row][2] != ticked, 5, "row %d to flip" % row)

    def click_control(self, ident, window=None):
        v = self.view()
        if window is not None:
            window = v.window(window)
        self.session.desktop.click(*centre(v.control(ident, window)["rect"]))

    def rescan(self):
        """Clicks Rescan and waits for its four opens; gives the calls since the click and a reading
        taken after them (the probe is served between the dialog's messages, so after the rescan)."""
        journal = self.session.journal
        mark = journal.mark()
        self.click_control(1001)
        wait_until(lambda: sum(e["entry"] == "TxOpen" for e in journal.calls(mark)) >= 4, 10,
                   "the rescan's four opens")
        v = self.view()
        return journal.calls(mark), v

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        wait_until(lambda: not self.running(), timeout, "the program to exit")
        return self.proc.returncode

    def stop(self):
        self.session.processes.stop(self.proc)


class Session:
    """One scenario group: a display, a prefix and the cases run on them."""

    def __init__(self, args, group):
        self.build = os.path.abspath(args.build_dir)
        self.arch = args.arch
        self.work = os.path.join(self.build, "e2e", group)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.bin = os.path.join(self.build, "bin")
        self.vpad = os.path.join(self.build, "vpad")
        self.probe = os.path.join(self.build, "e2e", "e2e-probe.exe")
        self.fixture = os.path.join(self.build, "e2e", "e2e-fixture.exe")
        self.processes = Processes()
        self.desktop = None
        self.prefix = None
        self.case = "setup"
        self.runs = 0
        self.apps = []

    def __enter__(self):
        try:
            self.desktop = Desktop(self.processes, self.work)
            self.prefix = WinePrefix(self.desktop.env(), os.path.join(self.work, "prefix"), self.arch,
                                     os.path.join(self.work, "wine.log"), os.path.join(self.build, "e2e-prefix"))
            # The virtual controller, taken in place of Wine's own with dinput8=n,b.
            self.prefix.install_system_dll(os.path.join(self.vpad, "dinput8.dll"))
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

    def stop_apps(self):
        while self.apps:
            self.apps.pop().stop()

    def case_file(self, name):
        return os.path.join(self.work, "%s-%s" % (self.case, name))

    def start_fixture(self):
        app = App(self, self.fixture, "e2e fixture", self.prefix.env(), self.case + "-fixture.log")
        return app

    def start_drevon(self, units=None, pads=1, pad_names=None, pad_faults=None, zantry=None,
                     exe=None, wait=True):
        """Starts the program with the stand-in's settings and the virtual controller.
        units: the stand-in's unit list (None: its default four); pads: controllers attached."""
        self.runs += 1
        run = "%s-%d" % (self.case, self.runs)
        self.journal = Journal(os.path.join(self.work, run + "-zantry.log"))
        self.pad_journal = PadJournal(os.path.join(self.work, run + "-vpad.log"))
        self.pad = Pad(os.path.join(self.work, run + "-pad.txt"))
        extra = {
            "ZANTRY_JOURNAL": windows_path(self.journal.path),
            "VPAD_JOURNAL": windows_path(self.pad_journal.path),
            "VPAD_STATE_FILE": windows_path(self.pad.path),
            "VPAD_COUNT": str(pads),
            "WINEDLLOVERRIDES": "dinput8=n,b",
        }
        if units is not None:
            extra["ZANTRY_UNITS"] = ",".join(str(u) for u in units) or "none"
        if pad_names:
            extra["VPAD_NAMES"] = "|".join(pad_names)
        if pad_faults:
            extra["VPAD_FAULTS"] = pad_faults
        extra.update(zantry or {})
        app = App(self, exe or os.path.join(self.bin, "Drevon.exe"), MAIN_TITLE, self.prefix.env(**extra),
                  run + "-drevon.log")
        if wait:
            app.wait_main()
        return app

    def screenshot(self, name):
        return self.desktop.screenshot(self.case_file(name + ".png"))

    def drive(self, x=0, y=0, b0=0, b1=0, seconds=0.6):
        """Holds the stick and buttons for a while, lets go, and gives the sends of those ticks,
        tick by tick, as lists of (band, kind, value)."""
        mark = self.journal.mark()
        self.pad.set(x, y, b0, b1)
        time.sleep(seconds)
        self.pad.set()
        time.sleep(0.3)
        sends = self.journal.sends(mark)
        self.last_tick_starts = tick_starts(sends)
        return group_ticks(sends)

    def quiet_for(self, seconds, what):
        """Checks that nothing is sent for a while."""
        mark = self.journal.mark()
        time.sleep(seconds)
        check_equal(self.journal.sends(mark), [], what)


def parse_args(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--arch", choices=("win32", "win64"), required=True)
    parser.add_argument("--basic", action="store_true", help="only the cases marked basic")
    parser.add_argument("--only", help="run only the named case")
    return parser.parse_args(argv)


class Interrupted(BaseException):
    pass


def tear_down_on_signals(budget):
    """Turns ctest's stop and the group's own time budget into an exception, so that the
    teardown in the finally blocks runs before ctest's timeout would kill the driver outright."""
    def interrupt(signum, _frame):
        raise Interrupted("signal %d" % signum)
    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGALRM, interrupt)
    signal.alarm(budget)


def main(cases, group=None, argv=None, budget=270):
    """Runs the cases on one session; budget: seconds before the group tears down and fails
    (under ctest's TIMEOUT of 300 s for a group)."""
    args = parse_args(argv if argv is not None else sys.argv[1:])
    tear_down_on_signals(budget)
    group = group or os.path.splitext(os.path.basename(sys.argv[0]))[0]
    selected = [c for c in cases if (not args.basic or getattr(c, "basic", False))
                and (not args.only or c.__name__ == args.only)]
    failed = []
    started = time.monotonic()
    with Session(args, group) as session:
        for case in selected:
            session.case = case.__name__
            t0 = time.monotonic()
            try:
                case(session)
                print("PASS %s (%.1f s)" % (case.__name__, time.monotonic() - t0), flush=True)
            except Exception:
                failed.append(case.__name__)
                shot = session.screenshot("failure")
                print("FAIL %s (%.1f s)" % (case.__name__, time.monotonic() - t0), flush=True)
                traceback.print_exc(file=sys.stdout)
                print("  screenshot: %s" % shot, flush=True)
            finally:
                session.stop_apps()
    print("%s: %d passed, %d failed in %.1f s" % (group, len(selected) - len(failed), len(failed),
                                                   time.monotonic() - started), flush=True)
    return 1 if failed or not selected else 0
