"""The fault matrix: one run of the program per fault or pair of faults, each visited the same way.
Start (through the box if the controller fails to open), every row ticked, a drive; Rescan (again
through the box), a drive; Esc. Each step checks the rows, the name field, the box and the log, and
the journals are checked whole at the end: handles closed exactly once by the next rescan or the
close, sends only to the handle in a ticked slot, the readers released in order."""

import time

import pytest

from drive_codes import STOP as STOP_CODE
from drive_codes import code_for
from rig.checks import wait_until
from rig.journals import sending_ticks
from rig.rules import check_handles, check_pad_objects, expected_rows, plan
from rig.view import BANDS, NO_JOY_TEXT, check_error_box, ok_button

PAD_NAME = "Virtual Pad 1"
# What is held, the sends of one tick to each served band, and the log line.
FORWARD_LEFT_BOOST = ((-1000, -1000, 1, 0), (("boost", 1), ("command", code_for(1, -1))), "LF[Boost]")
STOP = ((0, 0, 0, 1), (("command", STOP_CODE),), "[Stop]")
OPEN_FAULTS = ("DirectInput8Create", "CreateDevice", "SetDataFormat", "SetCooperativeLevel", "SetProperty")
UNPLUG_FAULTS = ("Poll", "GetDeviceState")


class Case:
    """installed: the bands whose rows read "Installed"; untick: rows the user unticks before the
    first drive; unplug: the controller call that fails from the tick given in pad_faults on."""

    def __init__(self, name, installed=BANDS, units=None, zantry=None, pad_faults=None, pads=1,
                 hold=FORWARD_LEFT_BOOST, untick=()):
        self.name, self.installed, self.untick, self.hold = name, tuple(installed), untick, hold
        self.start = dict(units=units, pads=pads, pad_faults=pad_faults, zantry=zantry)
        fault = (pad_faults or "").split("@")[0].split("=")[0]
        # Any failing step of the opening shows the box; no DirectInput leaves no controller, quietly.
        self.box = fault in OPEN_FAULTS and fault != "DirectInput8Create"
        self.unplug = fault if fault in UNPLUG_FAULTS else None
        self.controller = bool(pads) and fault not in OPEN_FAULTS

    def rows(self):
        return expected_rows(self.installed)

    def joy_name(self):
        return PAD_NAME if self.controller else NO_JOY_TEXT


def through_box(app, c, first):
    """Holds the stick while the box is open: nothing is sent, and under the first rescan's box no
    tick runs at all. Checks the box and closes it by its OK button."""
    __tracebackhide__ = True
    v = app.wait_view(lambda v: v.message_box() is not None, 20, "the message box")
    mark, acquires = app.journal.mark(), app.pad_journal.count_calls("Acquire")
    app.pad.set(*c.hold[0])
    time.sleep(0.6)
    assert app.journal.sends(mark) == [], "sends while the %s box is open" % ("first" if first else "Rescan's")
    if first:
        assert app.pad_journal.count_calls("Acquire") - acquires == 0, "ticks under the first rescan's box"
    check_error_box(v, "Drevon")
    app.click(*ok_button(v.message_box()))
    v = app.wait_main()
    app.pad.set()
    assert check_pad_objects(app.pad_journal.lines()) == [], "controller objects alive once the box is closed"
    return v


def check_views(v, c, when):
    __tracebackhide__ = True
    assert v.rows == c.rows(), "rows " + when
    assert v.joy_name == c.joy_name(), "name field " + when
    assert v.message_box() is None, "no message box " + when


def check_drive(app, c, served, driving, when):
    """Holds the stick, then checks what each tick sent and the log lines it wrote."""
    __tracebackhide__ = True
    held, steps, line = c.hold
    ticks = app.drive(*held)
    log = app.view().log
    if driving:
        assert len(log) >= 3, "ticks logged %s (%d)" % (when, len(log))
        assert log == [line] * len(log), "log lines " + when
        # Flat: with a slow library one tick's calls may run into the next.
        assert [x for t in ticks for x in t] == plan(sorted(served), *steps) * len(log), (
            "sends of %d ticks %s" % (len(log), when))
    else:
        assert ticks == [], "sends " + when
        assert log == [], "log lines " + when


def unplugged(app, c):
    """The stick has been held since the start: ticks drive until the controller's call fails,
    then nothing is sent or logged, and the name field stays."""
    __tracebackhide__ = True
    _, steps, line = c.hold

    def failure():
        for e in app.pad_journal.entries():
            if e["entry"] == "pad0." + c.unplug and e.get("result", "").startswith("0x8"):
                return e["time"]
        return None
    unplugged_at = wait_until(failure, 15, "the controller's %s to fail" % c.unplug)
    time.sleep(0.6)
    sends = app.journal.sends()
    assert [x for x in sends if x[0] > unplugged_at] == [], "sends once %s fails" % c.unplug
    ticks = sending_ticks(app.pad_journal, [e for e in app.journal.entries() if e["time"] < unplugged_at])
    assert len(ticks) >= 3, "ticks drove before %s failed (%d)" % (c.unplug, len(ticks))
    for tick in ticks:
        assert tick == plan(c.installed, *steps), "one tick before %s failed" % c.unplug
    v = app.view()
    check_views(v, c, "once unplugged")
    assert v.log == [line] * len(ticks), "log lines: one per tick that drove"
    app.pad.set()


def rescan(app, c):
    app.rescan()
    if c.box:
        return through_box(app, c, first=False)
    # The first reading may be answered by a box's loop, so the second sees the box if there is one.
    return app.view()


def visit(drevon, c):
    """One case of a table, on the drevon fixture of the test that runs it."""
    __tracebackhide__ = True
    app = drevon(wait=False, **c.start)
    if c.unplug:
        app.pad.set(*c.hold[0])
    if c.box:
        v = through_box(app, c, first=True)
    else:
        v = app.wait_main()
    check_views(v, c, "at start")
    served = [set(c.installed) - {BANDS[r] for r in c.untick}, set(c.installed)]
    if c.unplug:
        unplugged(app, c)
    else:
        # Every row ticked, as a user may, bar the case's unticks: rows without a transmitter are
        # still skipped.
        app.set_ticks([row not in c.untick for row in range(len(BANDS))], v)
        check_drive(app, c, served[0], c.controller, "at start")

    v = rescan(app, c)
    check_views(v, c, "after Rescan")
    assert v.log == [], "log after Rescan"
    check_drive(app, c, served[1], c.controller and not c.unplug, "after Rescan")

    app.key("Escape")
    app.wait_exit()
    assert len(check_handles(app.journal.calls(), served)) == 2, "sets opened: at start and by Rescan"
    check_pad_objects(app.pad_journal.lines())


def table(cases):
    """A table of cases as pytest's parameters, each named after its case."""
    return [pytest.param(c, id=c.name) for c in cases]
