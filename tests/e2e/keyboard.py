"""Driving by keyboard with the field view open, and the main job: keys typed through the X server
move every ticked model the way the commands say while the dialog stays in front; the main job
draws the field, runs one at a time, and ends a Ctrl-C by closing Drevon."""

import os
import re
import signal
import subprocess
import time

import pytest

from rig.checks import wait_until
from rig.journals import Journal
from rig.prefix import ROOT
from rig.rules import check_handles
from rig.view import FIELD_TITLE

KEYBOARD_NAME = "Keyboard stick (arrows, Z boost, X stop)"
FIELD_COLOURS = ("D62728", "2CA02C", "1F77B4", "FF7F0E")


def poses(journal, since):
    """The model lines from index since on, per unit: [(time, x, y, line)]."""
    out = {}
    for e in journal.entries()[since:]:
        if e["entry"] == "model":
            out.setdefault(int(e["unit"]), []).append((e["time"], float(e["x"]), float(e["y"]), e))
    return out


def hold_keys(app, keys, seconds):
    """Holds keys down as a user's hands do, through the X server; gives the poses meanwhile."""
    mark = app.journal.mark()
    app.desktop.xdotool("keydown", *keys)
    time.sleep(seconds)
    app.desktop.xdotool("keyup", *keys)
    time.sleep(0.3)
    return poses(app.journal, mark)


def while_held(track, field, value):
    """The poses from the first to the last with field at value: two keys pressed or let go together
    may reach the program a tick apart, and the ground between these poses is covered that way only."""
    __tracebackhide__ = True
    marked = [i for i, p in enumerate(track) if p[3][field] == value]
    assert len(marked) >= 5, "poses with %s=%s: %d" % (field, value, len(marked))
    return track[marked[0]:marked[-1] + 1]


def moved(track):
    return track[-1][1] - track[0][1], track[-1][2] - track[0][2]


def rate(track):
    """Ground covered per second between the first and the last pose."""
    dx, dy = moved(track)
    return (dx * dx + dy * dy) ** 0.5 / (track[-1][0] - track[0][0])


def check_in_front(app, what):
    __tracebackhide__ = True
    v = app.view()
    assert v.foreground_is_main(), "the dialog is in front %s" % what
    field = v.window(FIELD_TITLE)
    assert field is not None, "the field view is open %s" % what
    return v


@pytest.fixture
def keyboard_app(drevon):
    """Drevon with the field view open, driven by the keyboard stick."""
    app = drevon(zantry={"ZANTRY_FIELD": "1", "VPAD_KEYBOARD": "1"})
    app.wait_field()
    return app


def test_arrow_keys_drive_every_ticked_model(keyboard_app):
    app = keyboard_app
    app.toggle(3)
    v = check_in_front(app, "at the start")
    assert v.joy_name == KEYBOARD_NAME, "the controller's name"
    ticked = (0, 1, 2)

    forward = hold_keys(app, ["Up"], 1.0)
    check_in_front(app, "after Up")
    assert 3 not in forward, "no pose of the unticked 57 MHz model: %r" % forward.get(3, [])[:1]
    for unit in ticked:
        dx, dy = moved(forward[unit])
        assert dy > 0.5 and abs(dx) < 1e-3, "unit %d went up with Up (moved %.3f, %.3f)" % (unit, dx, dy)

    boosted = hold_keys(app, ["Up", "z"], 1.0)
    for unit in ticked:
        fast = rate(while_held(boosted[unit], "boost", "1"))
        assert fast > 1.6 * rate(forward[unit]), (
            "boost covers more ground per second (%.2f against %.2f m/s)" % (fast, rate(forward[unit])))

    diagonal = hold_keys(app, ["Left", "Up"], 0.8)
    for unit in ticked:
        dx, dy = moved(while_held(diagonal[unit], "heading", "315"))
        assert dx < -0.3 and abs(dx + dy) < 3e-3, "unit %d went up and left (moved %.3f, %.3f)" % (unit, dx, dy)

    # Up, then X as well: from the first stop on, the model stays where it is.
    mark = app.journal.mark()
    app.desktop.xdotool("keydown", "Up")
    time.sleep(0.5)
    app.desktop.xdotool("keydown", "x")
    time.sleep(0.6)
    app.desktop.xdotool("keyup", "x", "Up")
    time.sleep(0.3)
    for unit, track in poses(app.journal, mark).items():
        stops = [p for p in track if p[3]["stopped"] == "1"]
        assert len(stops) >= 3, "stops reached unit %d" % unit
        assert {(p[1], p[2]) for p in stops} == {(stops[0][1], stops[0][2])}, "unit %d's place once stopped" % unit
        assert stops[-1][3]["speed"] == "0.0", "unit %d's speed once stopped" % unit
    check_in_front(app, "after X")

    # Once the keys are let go the commands end, and the model moves only for the hold time (150 ms).
    driven = hold_keys(app, ["Right"], 0.5)
    time.sleep(0.7)
    stop = hold_keys(app, ["x"], 0.25)
    for unit in ticked:
        last, stopped = driven[unit][-1], stop[unit][0]
        drift = stopped[1] - last[1]
        assert 0.1 < drift < 0.2, ("unit %d drifted %.3f m after the last command (the hold time's 0.15 m)"
            % (unit, drift))
    app.screenshot("field")


def test_clicks_on_the_field_view_leave_the_dialog_in_front(keyboard_app):
    app = keyboard_app
    (left, top, right, bottom), _ = app.desktop.frame(FIELD_TITLE)
    pad_mark = len(app.pad_journal.entries())
    mark = app.journal.mark()
    app.desktop.xdotool("keydown", "Up")
    time.sleep(0.5)
    for point in ((left + right) // 2, (top + bottom) // 2), ((left + right) // 2, top + 8), (left + 20, bottom - 20):
        app.click(*point)
        time.sleep(0.4)
    app.desktop.xdotool("keyup", "Up")
    time.sleep(0.3)
    check_in_front(app, "after the clicks on the field view")
    times = [t for t, band, kind, _ in app.journal.sends(mark) if band == 27 and kind == "command"]
    assert len(times) >= 12, "the drive went on while clicking (%d commands)" % len(times)
    gap = max(b - a for a, b in zip(times, times[1:]))
    assert gap < 0.25, "no gap in the drive while clicking the field view (longest %.3f s)" % gap
    lost = [e for e in app.pad_journal.entries()[pad_mark:] if e.get("result") not in (None, "0x00000000", "0x00000001")
            and not e["entry"].endswith(("Release", "AddRef"))]
    assert lost == [], "controller calls that failed while the field view was clicked"


def run_main_job(group, out, **extra):
    """Starts scripts/run.sh headless, in a session of its own, with its results in out, on the
    group's build as it is: the tree under test is neither configured nor built again, since the
    other groups run its programs meanwhile."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env.update(DREVON_RUN_OUT=out, DREVON_RUN_BUILT=group.build, **extra)
    log = open(out + ".log", "w")
    return group.processes.start(["bash", os.path.join(ROOT, "scripts", "run.sh")], env, log, cwd=ROOT)


def output(out):
    with open(out + ".log") as f:
        return f.read()


def colour_pixels(path):
    """Pixels of each band's colour in the picture, by ImageMagick's histogram."""
    text = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True, text=True,
                          check=True, timeout=30).stdout
    counts = {}
    for line in text.splitlines():
        found = re.match(r"\s*(\d+):.*#([0-9A-F]{6})", line)
        if found:
            counts[found.group(2)] = counts.get(found.group(2), 0) + int(found.group(1))
    return [counts.get(colour, 0) for colour in FIELD_COLOURS]


def left_behind(out):
    """Processes whose environment names the run's folder: Drevon, its wineserver, Xvfb."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("DREVON_RUN_OUT=%s\0" % out).encode() in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def test_main_job_draws_the_field_and_runs_one_at_a_time(group, case):
    out = case.file("run")
    first = run_main_job(group, out)
    wait_until(lambda: "[run] drive: forward" in output(out) or first.poll() is not None, 120, "the first drive")
    second_out = case.file("second")
    started = time.monotonic()
    second = run_main_job(group, second_out)
    assert second.wait(10) == 1, "the second run's exit status"
    assert time.monotonic() - started < 5, "the second run ends at once"
    lines = output(second_out).splitlines()
    assert len(lines) == 1 and "another run is going" in lines[0], "the second run says why in one line: %r" % lines
    assert not os.path.exists(second_out) and not os.path.exists(second_out + ".new"), "the second run made nothing"
    assert first.poll() is None, "the first run goes on"
    assert first.wait(120) == 0, "the first run's exit status"
    assert "[setup]" not in output(out) and "configure and build" not in output(out), (
        "the run on the built tree set up and built nothing")
    pixels = colour_pixels(os.path.join(out, "field.png"))
    assert min(pixels) > 300, "field.png shows four tracks in the bands' colours (pixels %r)" % pixels
    with open(os.path.join(out, "summary.txt")) as f:
        summary = f.read().splitlines()
    assert len(summary) == 4, "summary lines"
    for line in summary:
        assert re.search(r"ticks with each command: forward \d+.*driving \d+\.\d s; track \d+\.\d m", line), (
            "the summary says its units: %r" % line)


def test_ctrl_c_closes_drevon_and_writes_the_summary(group, case):
    out = case.file("run")
    os.makedirs(out)
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write("the previous run\n")
    run = run_main_job(group, out, ZANTRY_UNITS="27,35,45")
    wait_until(lambda: "[run] drive: turn-right" in output(out) or run.poll() is not None, 120, "the drive")
    with open(os.path.join(out, "summary.txt")) as f:
        assert f.read() == "the previous run\n", "the previous results while the run goes on"
    os.killpg(run.pid, signal.SIGINT)
    assert run.wait(60) == 130, "exit status after Ctrl-C"
    lines = output(out).splitlines()
    assert "interrupted" in lines[-1] and "Traceback" not in output(out), ("one 'interrupted' line at the end: %r"
        % lines[-3:])
    wait_until(lambda: not left_behind(out), 10, "every process of the run to end")
    with open(os.path.join(out, "summary.txt")) as f:
        summary = f.read().splitlines()
    assert len(summary) == 4, "summary lines"
    assert summary[3] == "57 MHz: no unit" and all("forward" in line for line in summary[:3]), (
        "the summary of what ran: %r" % summary)
    journal = Journal(os.path.join(out, "zantry-journal.log"))
    check_handles(journal.calls(), [{27, 35, 45}])
    closes = [e for e in journal.calls() if e["entry"] == "TxClose" and e["status"] == "0"]
    assert len(closes) == 3, "handles closed"
    last = {}
    for e in journal.entries():
        if e["entry"] == "model":
            last[e["unit"]] = e
    assert {u: (e["stopped"], e["speed"]) for u, e in last.items()} == {u: ("1", "0.0") for u in ("0", "1", "2")}, (
        "every model stopped at the end")

