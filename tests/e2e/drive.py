"""Driving: what each ticked band receives tick by tick, and the log of inputs."""

import statistics
import time

import pytest

from rig.journals import now, sending_ticks
from rig.rules import plan


@pytest.mark.basic
def test_road_of_one_event(app):
    """Bands 27 and 45 ticked, stick up-left with button 0: boost 1 then command 4, band by band."""
    app.toggle(1)
    v = app.toggle(3)
    assert [r[2] for r in v.rows] == [True, False, True, False], "ticks after unticking 35 and 57"
    ticks = app.drive(-1000, -1000, 1, 0, seconds=1.0)
    assert len(ticks) >= 5, "ticks ran while the stick was held (%d)" % len(ticks)
    for tick in ticks:
        assert tick == plan([27, 45], ("boost", 1), ("command", 4)), "one tick's sends"
    gaps = [b - a for a, b in zip(ticks.starts, ticks.starts[1:])]
    assert 0.07 < statistics.median(gaps) < 0.3, "ticks every 100 ms (median gap %.3f s)" % statistics.median(gaps)
    v = app.view()
    assert v.log == ["LF[Boost]"] * len(ticks), "one log line per tick that carried input"
    assert v.selected == len(v.log) - 1, "the newest line is selected"


def test_idle_sends_nothing_and_stop_goes_alone(app):
    app.quiet_for(1.0, "sends with the stick centred and no button")
    assert app.view().log == [], "log lines while idle"
    ticks = app.drive(800, 800, 0, 1)
    assert len(ticks) >= 3, "ticks ran while stop was held"
    for tick in ticks:
        assert tick == plan([27, 35, 45, 57], ("command", 9)), "one tick with stop held"
    v = app.view()
    assert set(v.log) == {"RB[Stop]"}, "log lines name the directions and the stop"
    app.quiet_for(0.6, "sends after stop was let go")
    assert len(app.view().log) == len(ticks), "no lines once idle again"
    # Boost with a centred stick is the boost step alone.
    for tick in app.drive(0, 0, 1, 0):
        assert tick == plan([27, 35, 45, 57], ("boost", 1)), "boost alone"


def test_unticked_and_missing_rows_are_skipped(drevon):
    app = drevon(units=[27, 35, 57])
    v = app.view()
    assert (v.rows == [("27 MHz", "Installed", True), ("35 MHz", "Installed", True),
        ("45 MHz", "Not Installed", False), ("57 MHz", "Installed", True)]), "rows"
    app.toggle(2)
    for tick in app.drive(0, -1000):
        assert tick == plan([27, 35, 57], ("boost", 0), ("command", 0)), "forward, 45 ticked but missing"
    # Unticking while driving: the row is no longer served from the next tick on.
    mark = app.journal.mark()
    app.pad.set(1000, 0)
    time.sleep(0.5)
    app.toggle(1)
    # Every tick that reads the controller from here on asks the band list after the row flipped.
    unticked = now()
    assert any(band == 35 for _, band, _, _ in app.journal.sends(mark)), "35 was served before it was unticked"
    time.sleep(0.5)
    app.pad.set()
    app.settle(unticked)
    after = sending_ticks(app.pad_journal, app.journal.entries()[mark:], unticked)
    assert after, "ticks after the untick"
    for tick in after:
        assert tick == plan([27, 57], ("boost", 0), ("command", 3)), "right, 35 unticked"


def test_log_keeps_thirty_lines(app):
    ticks = app.drive(0, -1000, seconds=1.0) + app.drive(0, 1000, seconds=3.5)
    lines = ["F" if tick[-1] == (57, "command", 0) else "B" for tick in ticks]
    assert len(lines) > 30, "more than 30 input ticks (%d)" % len(lines)
    v = app.view()
    assert v.log == lines[-30:], "the 30 newest lines, oldest first"
    assert v.selected == 29, "the newest line is selected"
