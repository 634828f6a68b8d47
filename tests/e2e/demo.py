"""The main job: Drevon under Wine with the stand-in's four simulated units and their field view,
and, unless a real game controller is attached, the virtual controller.

With a display the user drives with the keyboard stick (or the real controller) until closing
Drevon; without one it runs under Xvfb, plays a short scripted drive, saves screenshots cropped to
the windows, and closes the program. Either way it ends with what each simulated model did: a
summary per band and the field as a picture. Ctrl-C (SIGINT or SIGTERM) closes Drevon as the user
would, so the summary is still written. The results are made in a folder beside the previous
run's, which they replace only once this run has finished."""

import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import types

import drive_codes
import fieldplot
from rig.app import App, Pad
from rig.checks import wait_until
from rig.desktop import Desktop
from rig.journals import Journal
from rig.prefix import WinePrefix, windows_path
from rig.processes import Processes, tear_down_on_signals
from rig.view import BANDS, MAIN_TITLE

# (what the screenshot is called, seconds, stick x, stick y, button 0 boost, button 1 stop)
DRIVE = [
    ("forward", 2.0, 0, -1000, 0, 0),
    ("turn-right", 1.5, 1000, -1000, 0, 0),
    ("boost", 2.0, 0, -1000, 1, 0),
    ("stop", 1.0, 0, -1000, 0, 1),
    ("idle", 1.0, 0, 0, 0, 0),
]

INTERRUPTED = 130


def display_reachable():
    if not os.environ.get("DISPLAY"):
        return False
    try:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=5)
    except subprocess.TimeoutExpired:
        return False  # a display that does not answer is as good as none
    return probe.returncode == 0


def real_controller_attached():
    return bool(glob.glob("/dev/input/js*") or glob.glob("/dev/input/by-id/*-joystick"))


def summarize(journal, hold, drawn):
    """Per band: the ticks that carried each command, boost switched on and off, the seconds the
    model drove (each direction command keeps it moving for the stand-in's hold time, stop ends it)
    and the ground its track covers."""
    lines = []
    entries = journal.entries()
    tracks = dict(zip(BANDS, drawn))
    for band in BANDS:
        calls = [e for e in entries if e["band"] == band]
        if not any(e["entry"] == "TxOpen" and e["status"] == "0" for e in calls):
            lines.append("%d MHz: no unit" % band)
            continue
        counts = {}
        boost = {0: 0, 1: 0}
        driving, moving_until = 0.0, None
        for e in calls:
            if e["entry"] == "TxBoost":
                boost[int(e["on"])] = boost.get(int(e["on"]), 0) + 1
            elif e["entry"] == "TxCommand":
                code = int(e["code"])
                counts[code] = counts.get(code, 0) + 1
                start = e["time"]
                if moving_until is not None and moving_until > start:
                    driving -= moving_until - start
                if code == drive_codes.STOP:
                    moving_until = None
                else:
                    moving_until = start + hold
                    driving += hold
        commands = ", ".join("%s %d" % (drive_codes.name(c), n) for c, n in sorted(counts.items()))
        line = ("%d MHz: ticks with each command: %s; ticks with boost on %d, off %d; driving %.1f s"
                % (band, commands or "none", boost[1], boost[0], driving))
        track = tracks.get(band)
        if track:
            end = track["points"][-1]
            line += "; track %.1f m, ended at (%.1f, %.1f) m" % (fieldplot.length(track["points"]), end[0], end[1])
        lines.append(line)
    return lines


def program_area(desktop, app):
    """The screen rectangle around the program's visible windows (the main one, any box it shows
    and the stand-in's field view, which runs in its process), each with the window manager's frame."""
    frames = [desktop.frame(w["title"])[0] for w in app.view().windows if w["visible"] and w["title"]]
    return (max(0, min(f[0] for f in frames)), max(0, min(f[1] for f in frames)),
            max(f[2] for f in frames), max(f[3] for f in frames))


class Stop:
    """Ctrl-C and SIGTERM as a request: the run closes Drevon itself and ends as after a close."""

    def __init__(self):
        self.event = threading.Event()
        for signum in (signal.SIGINT, signal.SIGTERM):
            signal.signal(signum, lambda *_: self.event.set())

    def wait(self, seconds):
        """Sleeps for seconds; True if a stop came first."""
        return self.event.wait(seconds)

    @property
    def asked(self):
        return self.event.is_set()


def swap_in(new, out):
    """The new results take the place of the previous run's."""
    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(new, out)
    shutil.rmtree(old, ignore_errors=True)


def play(app, run_dir, desktop, pad, virtual, stop):
    """The drive: scripted headless, the user's with a display, until the program ends or a stop."""
    app.wait_main(30)
    shots = []

    def shot(name):
        if desktop:
            path = os.path.join(run_dir, "screenshots", "%02d-%s.png" % (len(shots) + 1, name))
            desktop.grab(program_area(desktop, app), path)
            shots.append(path)
    shot("start")
    if pad:
        for name, seconds, x, y, boost, brake in DRIVE:
            if stop.asked:
                break
            print("[run] drive: %s" % name, flush=True)
            pad.set(x, y, boost, brake)
            if stop.wait(seconds / 2):
                break
            shot(name)
            if stop.wait(seconds / 2):
                break
        pad.set()
        return
    if virtual:
        print("[run] Drive with the arrow keys (Z boost, X stop) while Drevon's window is in front; "
              "close it, or press Ctrl-C here, to end.", flush=True)
    else:
        print("[run] Drive with your controller while Drevon's window is in front; close it, or press "
              "Ctrl-C here, to end.", flush=True)
    while app.running() and not stop.wait(0.2):
        pass


def drive(run_dir, build, stop, headless, virtual):
    """Runs Drevon until it is closed, by the script, the user or a stop; gives the summary lines,
    or None when a stop came before Drevon was started."""
    processes = Processes()
    prefix = None
    prefix_path = os.path.join(build, "wineprefix-run")
    try:
        desktop = Desktop(processes, run_dir) if headless else None
        env = desktop.env() if desktop else os.environ.copy()
        prefix = WinePrefix(env, prefix_path, "win32", os.path.join(run_dir, "wine.log"))
        journal = Journal(os.path.join(run_dir, "zantry-journal.log"))
        # The user's own ZANTRY_* and VPAD_* settings pass through; the field and the keyboard stick
        # are only filled in when not set.
        extra = {"ZANTRY_FIELD": os.environ.get("ZANTRY_FIELD", "1"), "ZANTRY_JOURNAL": windows_path(journal.path)}
        pad = None
        if virtual:
            prefix.install_system_dll(os.path.join(build, "vpad", "dinput8.dll"))
            extra.update(WINEDLLOVERRIDES="dinput8=n,b",
                         VPAD_JOURNAL=windows_path(os.path.join(run_dir, "vpad-journal.log")))
            if headless:
                pad = Pad(os.path.join(run_dir, "pad.txt"))
                extra["VPAD_STATE_FILE"] = windows_path(pad.path)
            else:
                extra["VPAD_KEYBOARD"] = os.environ.get("VPAD_KEYBOARD", "1")
        else:
            extra.update(WINEDLLOVERRIDES="dinput8=b")
        if stop.asked:
            return None
        # What an App runs with: here the run's own folder, display (if any) and prefix.
        host = types.SimpleNamespace(processes=processes, prefix=prefix, desktop=desktop,
                                     probe=os.path.join(build, "e2e", "e2e-probe.exe"),
                                     file=lambda name: os.path.join(run_dir, name))
        app = App(host, os.path.join(build, "bin", "Drevon.exe"), MAIN_TITLE, prefix.env(**extra), "drevon.log")
        try:
            play(app, run_dir, desktop, pad, virtual, stop)
        except Exception:
            if not stop.asked:
                raise  # the helpers a stop cuts short fail; that is no failure of the run
        if app.running():
            # As the user's close, so Drevon closes every handle itself.
            wait_until(lambda: not app.running() or app.close(), 20, "Drevon's window to take the close", interval=0.5)
            app.wait_exit(20)
        start = next((e for e in journal.entries() if e["entry"] == "start"), {})
        hold = int(start.get("hold_ms", "150")) / 1000.0
        drawn = fieldplot.render(journal.entries(), os.path.join(run_dir, "field.png"),
                                 "What each model did (%s)" % time.strftime("%Y-%m-%d %H:%M"))
        summary = summarize(journal, hold, drawn)
        with open(os.path.join(run_dir, "summary.txt"), "w") as f:
            f.write("\n".join(summary) + "\n")
        return summary
    finally:
        if prefix:
            prefix.stop()
        else:
            # A stop while the prefix was being made may leave its persistent server behind.
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix_path), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        processes.stop_all()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    headless = not display_reachable()
    if headless:
        # A headless run that hangs still takes its display and servers down; Stop then takes
        # SIGTERM back as a request to close Drevon.
        tear_down_on_signals(110)
    stop = Stop()
    started = time.monotonic()
    build = os.path.abspath(args.build_dir)
    out = os.path.abspath(args.out)
    new = out + ".new"
    shutil.rmtree(new, ignore_errors=True)
    os.makedirs(os.path.join(new, "screenshots"))
    virtual = not real_controller_attached()
    print("[run] %s, %s" % ("no display: headless under Xvfb" if headless else "on display " + os.environ["DISPLAY"],
                            ("virtual controller" if headless else "keyboard stick") if virtual else "real controller"),
          flush=True)
    try:
        summary = drive(new, build, stop, headless, virtual)
    except Exception:
        if not stop.asked:
            print("[run] failed; the previous results stay in %s, this run's are in %s" % (out, new), flush=True)
            raise
        summary = None
    if summary is None:
        # Stopped before Drevon ran: nothing to show, and the previous results stay.
        shutil.rmtree(new, ignore_errors=True)
        print("[run] interrupted before Drevon started; nothing changed in %s" % out, flush=True)
        return INTERRUPTED
    swap_in(new, out)
    print("[run] what each simulated model did:")
    for line in summary:
        print("  " + line)
    print("[run] the field: %s" % os.path.join(out, "field.png"))
    for path in sorted(glob.glob(os.path.join(out, "screenshots", "*.png"))):
        print("[run] screenshot: %s" % path)
    print("[run] journal: %s" % os.path.join(out, "zantry-journal.log"))
    if stop.asked:
        print("[run] interrupted: Drevon was closed and what ran is summed up above", flush=True)
        return INTERRUPTED
    print("[run] done in %d s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
