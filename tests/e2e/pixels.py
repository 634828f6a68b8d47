"""What is drawn: each control's pixels as the program left them equal its pixels once the whole
window has been repainted from what the control holds, after the changes a user makes or sees."""

import sys
import time

from rig import BANDS, NO_JOY_TEXT, check, check_equal, expected_rows, main, wait_until

LOG_ID, BAND_LIST_ID, JOY_NAME_ID = 1003, 1000, 1002


def settled(s, rect):
    """The control's pixels once two grabs 0.2 s apart agree (Wine puts a window's drawing on the
    X screen a little after the paint)."""
    grabs = [s.desktop.grab(rect)]

    def same():
        time.sleep(0.2)
        grabs.append(s.desktop.grab(rect))
        return grabs[-1] == grabs[-2]
    wait_until(same, 5, "the pixels at %s to settle" % (rect,), interval=0)
    return grabs[-1]


def check_drawn_as_repainted(s, app, controls):
    """Each control's pixels as drawn, then after one full repaint of the window: they must be
    equal. controls: {name: control id}; both pictures of each are left beside the case's files."""
    rects = {name: tuple(app.view().control(ident)["rect"]) for name, ident in controls.items()}
    drawn = {name: settled(s, rect) for name, rect in rects.items()}
    for name, rect in rects.items():
        s.desktop.grab(rect, s.case_file(name + "-drawn.png"))
    app.repaint()
    differing = {}
    for name, rect in rects.items():
        repainted = settled(s, rect)
        s.desktop.grab(rect, s.case_file(name + "-repainted.png"))
        pixels = range(0, len(repainted), 3)
        differing[name] = sum(1 for i in pixels if drawn[name][i:i + 3] != repainted[i:i + 3])
    check(not any(differing.values()), "pixels that differ from a full repaint, of each control: %s (see "
          "<name>-drawn.png and <name>-repainted.png)" % differing)


def log_after_thirty_lines(s):
    """Past the log's 30 lines, with lines that differ, every row shows the line the list holds."""
    app = s.start_drevon()
    ticks = s.drive(0, -1000, seconds=1.5) + s.drive(0, 1000, seconds=1.5) + s.drive(-1000, 0, seconds=1.5)
    check(len(ticks) > 30, "more than 30 input ticks (%d)" % len(ticks))
    v = app.view()
    check_equal(len(v.log), 30, "lines in the log")
    check_equal(v.log[-1], "L", "the newest line")
    check_drawn_as_repainted(s, app, {"log": LOG_ID})
log_after_thirty_lines.basic = True


def band_list_and_name_after_clicks_and_rescan(s):
    """The band rows after ticks and unticks by mouse and after a rescan, and the name field once
    the rescan finds no controller (DirectInput fails from its second making on)."""
    app = s.start_drevon(pad_faults="DirectInput8Create@2")
    check_equal(app.view().joy_name, "Virtual Pad 1", "name field at start")
    for row in (1, 3, 1, 2):
        app.toggle(row)
    check_equal([r[2] for r in app.view().rows], [True, True, False, False], "ticks after the clicks")
    check_drawn_as_repainted(s, app, {"band-list-clicked": BAND_LIST_ID})
    _, v = app.rescan()
    check_equal(v.rows, expected_rows(BANDS), "rows after the rescan")
    check_equal(v.joy_name, NO_JOY_TEXT, "name field after the rescan")
    check_drawn_as_repainted(s, app, {"band-list-rescanned": BAND_LIST_ID, "name": JOY_NAME_ID})
band_list_and_name_after_clicks_and_rescan.basic = True


if __name__ == "__main__":
    sys.exit(main([log_after_thirty_lines, band_list_and_name_after_clicks_and_rescan]))
