"""The main job: Drevon under Wine with the stand-in's four simulated units and, unless a real
game controller is attached, the virtual controller playing a short scripted drive.

With a display the window appears there and stays for the user to take over; without one it
runs under Xvfb, saves screenshots, closes the program and prints what each simulated model
received, from the stand-in's journal."""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import time
import types

from rig.app import App, Pad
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

COMMAND_NAMES = {0: "forward", 1: "back", 2: "left", 3: "right", 4: "forward-left", 5: "forward-right",
                 6: "back-left", 7: "back-right", 9: "stop"}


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


def summarize(journal, hold):
    """Per band: the commands by name, boost switched on and off, and the time the model drove
    (each direction command keeps it moving for the stand-in's hold time, stop ends it)."""
    lines = []
    entries = journal.entries()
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
                if code == 9:
                    moving_until = None
                else:
                    moving_until = start + hold
                    driving += hold
        commands = ", ".join("%s %d" % (COMMAND_NAMES.get(c, str(c)), n) for c, n in sorted(counts.items()))
        lines.append("%d MHz: commands: %s; boost on %d, off %d; driving %.1f s"
                     % (band, commands or "none", boost[1], boost[0], driving))
    return lines


def program_area(desktop, app):
    """The screen rectangle around the program's visible windows (the main one and any box it
    shows), each with the window manager's frame."""
    frames = [desktop.frame(w["title"])[0] for w in app.view().windows if w["visible"] and w["title"]]
    return (max(0, min(f[0] for f in frames)), max(0, min(f[1] for f in frames)),
            max(f[2] for f in frames), max(f[3] for f in frames))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "screenshots"))
    headless = not display_reachable()
    virtual = not real_controller_attached()
    print("[run] %s, %s" % ("no display: headless under Xvfb" if headless else "on display " + os.environ["DISPLAY"],
                            "virtual controller" if virtual else "real controller"), flush=True)

    processes = Processes()
    prefix = None
    if headless:
        tear_down_on_signals(110)
    try:
        desktop = Desktop(processes, out) if headless else None
        env = desktop.env() if desktop else os.environ.copy()
        prefix = WinePrefix(env, os.path.join(build, "wineprefix-run"), "win32", os.path.join(out, "wine.log"))
        journal = Journal(os.path.join(out, "zantry-journal.log"))
        extra = {"ZANTRY_JOURNAL": windows_path(journal.path)}
        pad = None
        if virtual:
            prefix.install_system_dll(os.path.join(build, "vpad", "dinput8.dll"))
            pad = Pad(os.path.join(out, "pad.txt"))
            extra.update(WINEDLLOVERRIDES="dinput8=n,b", VPAD_STATE_FILE=windows_path(pad.path),
                         VPAD_JOURNAL=windows_path(os.path.join(out, "vpad-journal.log")))
        else:
            extra.update(WINEDLLOVERRIDES="dinput8=b")
        # What an App runs with: here the run's own folder, display (if any) and prefix.
        host = types.SimpleNamespace(processes=processes, prefix=prefix, desktop=desktop,
                                     probe=os.path.join(build, "e2e", "e2e-probe.exe"),
                                     file=lambda name: os.path.join(out, name))
        app = App(host, os.path.join(build, "bin", "Drevon.exe"), MAIN_TITLE, prefix.env(**extra), "drevon.log")
        app.wait_main(30)
        shots = []

        def shot(name):
            if desktop:
                path = os.path.join(out, "screenshots", "%02d-%s.png" % (len(shots) + 1, name))
                desktop.grab(program_area(desktop, app), path)
                shots.append(path)
        shot("start")
        if pad:
            for name, seconds, x, y, boost, stop in DRIVE:
                print("[run] drive: %s" % name, flush=True)
                pad.set(x, y, boost, stop)
                time.sleep(seconds / 2)
                shot(name)
                time.sleep(seconds / 2)
        if desktop:
            desktop.key("Escape")
            app.wait_exit(20)
        else:
            print("[run] Drevon is yours: close its window to end.", flush=True)
            app.proc.wait()
        start = next((e for e in journal.entries() if e["entry"] == "start"), {})
        hold = int(start.get("hold_ms", "150")) / 1000.0
        summary = summarize(journal, hold)
        with open(os.path.join(out, "summary.txt"), "w") as f:
            f.write("\n".join(summary) + "\n")
        print("[run] what each simulated model received:")
        for line in summary:
            print("  " + line)
        for path in shots:
            print("[run] screenshot: %s" % path)
        print("[run] journal: %s" % journal.path)
        return 0
    finally:
        if prefix:
            prefix.stop()
        processes.stop_all()


if __name__ == "__main__":
    sys.exit(main())
