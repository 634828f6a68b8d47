"""What is drawn: each control's pixels as the program left them equal its pixels once the whole
window has been repainted from what the control holds, after the changes a user makes or sees."""

import time

import pytest

from rig.checks import wait_until
from rig.rules import expected_rows
from rig.view import BANDS, IDC_BAND_LIST, IDC_JOY_NAME, IDC_LOG_LIST, NO_JOY_TEXT


def settled(desktop, rect):
    """The control's pixels once two grabs 0.2 s apart agree (Wine puts a window's drawing on the
    X screen a little after the paint)."""
    grabs = [desktop.grab(rect)]

    def same():
        time.sleep(0.2)
        grabs.append(desktop.grab(rect))
        return grabs[-1] == grabs[-2]
    wait_until(same, 5, "the pixels at %s to settle" % (rect,), interval=0)
    return grabs[-1]


def check_drawn_as_repainted(case, app, controls):
    """Each control's pixels as drawn, then after one full repaint of the window: they must be
    equal. controls: {name: control id}; both pictures of each are left beside the case's files."""
    __tracebackhide__ = True
    rects = {name: tuple(app.view().control(ident)["rect"]) for name, ident in controls.items()}
    drawn = {name: settled(app.desktop, rect) for name, rect in rects.items()}
    for name, rect in rects.items():
        app.desktop.grab(rect, case.file(name + "-drawn.png"))
    app.repaint()
    differing = {}
    for name, rect in rects.items():
        repainted = settled(app.desktop, rect)
        app.desktop.grab(rect, case.file(name + "-repainted.png"))
        pixels = range(0, len(repainted), 3)
        differing[name] = sum(1 for i in pixels if drawn[name][i:i + 3] != repainted[i:i + 3])
    assert not any(differing.values()), ("pixels that differ from a full repaint, of each control: %s (see "
        "<name>-drawn.png and <name>-repainted.png)" % differing)


@pytest.mark.basic
def test_log_after_thirty_lines(case, app):
    """Past the log's 30 lines, with lines that differ, every row shows the line the list holds."""
    ticks = app.drive(0, -1000, seconds=1.5) + app.drive(0, 1000, seconds=1.5) + app.drive(-1000, 0, seconds=1.5)
    assert len(ticks) > 30, "more than 30 input ticks (%d)" % len(ticks)
    v = app.view()
    assert len(v.log) == 30, "lines in the log"
    assert v.log[-1] == "L", "the newest line"
    check_drawn_as_repainted(case, app, {"log": IDC_LOG_LIST})


@pytest.mark.basic
def test_band_list_and_name_after_clicks_and_rescan(case, drevon):
    """The band rows after ticks and unticks by mouse and after a rescan, and the name field once
    the rescan finds no controller (DirectInput fails from its second making on)."""
    app = drevon(pad_faults="DirectInput8Create@2")
    assert app.view().joy_name == "Virtual Pad 1", "name field at start"
    for row in (1, 3, 1, 2):
        app.toggle(row)
    assert [r[2] for r in app.view().rows] == [True, True, False, False], "ticks after the clicks"
    check_drawn_as_repainted(case, app, {"band-list-clicked": IDC_BAND_LIST})
    _, v = app.rescan()
    assert v.rows == expected_rows(BANDS), "rows after the rescan"
    assert v.joy_name == NO_JOY_TEXT, "name field after the rescan"
    check_drawn_as_repainted(case, app, {"band-list-rescanned": IDC_BAND_LIST, "name": IDC_JOY_NAME})
