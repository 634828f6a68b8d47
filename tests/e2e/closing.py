"""Closing: Enter with a list focused, Esc and the close box each close every open handle once
and end the process, with no tick after the close; Enter on the rescan button rescans."""

import sys
import time

from rig import BANDS, MAIN_TITLE, centre, check, check_equal, check_handles, main


def focus_band_list(s, v):
    s.desktop.click(*v.control(1000)["rows"][0]["row_point"])


def focus_log_list(s, v):
    s.desktop.click(*centre(v.control(1003)["rect"]))


WAYS = [
    ("enter_on_band_list", focus_band_list, ("Return",)),
    ("enter_on_log_list", focus_log_list, ("Return",)),
    ("escape", None, ("Escape",)),
    ("close_box", None, None),
]


def make_case(name, focus, keys):
    def case(s):
        app = s.start_drevon()
        s.pad.set(-1000, 0)
        time.sleep(0.5)
        v = app.view()
        if focus:
            focus(s, v)
            app.wait_view(lambda v: v.main["foreground"], 5, "the dialog in front")
        if keys:
            s.desktop.key(*keys)
        else:
            s.desktop.click(*s.desktop.close_box(MAIN_TITLE))
        app.wait_exit()
        calls = s.journal.calls()
        check("TxCommand" in [e["entry"] for e in calls], "ticks were sending before the close")
        # Every handle closed exactly once, last opened first, and nothing after: no send once the
        # closing began, and no second set.
        check_equal(len(check_handles(calls, [set(BANDS)])), 1, "sets of opens: the one at start")
    case.__name__ = name
    return case


def enter_on_rescan_button_rescans(s):
    app = s.start_drevon()
    v = app.view()
    focus_band_list(s, v)
    mark = s.journal.mark()
    s.desktop.key("Tab", "Return")
    app.wait_view(lambda v: len(s.journal.calls(mark)) >= 8, 10, "a rescan")
    names = [e["entry"] for e in s.journal.calls(mark)]
    check_equal(names.count("TxClose"), 4, "closes of the rescan")
    check_equal(names.count("TxOpen"), 4, "opens of the rescan")
    time.sleep(0.5)
    check(app.running(), "the dialog stays open")
    app.wait_main()


if __name__ == "__main__":
    sys.exit(main([make_case(*way) for way in WAYS] + [enter_on_rescan_button_rescans]))
