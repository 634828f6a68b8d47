"""Closing: Enter with a list focused, Esc and the close box each close every open handle once
and end the process, with no tick after the close; Enter on the rescan button rescans."""

import time

import pytest

from rig.rules import check_handles
from rig.view import BANDS, IDC_BAND_LIST, IDC_LOG_LIST, centre


def focus_band_list(app, v):
    app.click(*v.control(IDC_BAND_LIST)["rows"][0]["row_point"])


def focus_log_list(app, v):
    app.click(*centre(v.control(IDC_LOG_LIST)["rect"]))


# what the user focuses first, the keys that close (none: the close box)
WAYS = [
    pytest.param(focus_band_list, ("Return",), id="enter_on_band_list"),
    pytest.param(focus_log_list, ("Return",), id="enter_on_log_list"),
    pytest.param(None, ("Escape",), id="escape"),
    pytest.param(None, None, id="close_box"),
]


@pytest.mark.parametrize("focus, keys", WAYS)
def test_closing(app, focus, keys):
    app.pad.set(-1000, 0)
    time.sleep(0.5)
    v = app.view()
    if focus:
        focus(app, v)
        app.wait_view(lambda v: v.main["foreground"], 5, "the dialog in front")
    if keys:
        app.key(*keys)
    else:
        app.click_close_box()
    app.wait_exit()
    calls = app.journal.calls()
    assert "TxCommand" in [e["entry"] for e in calls], "ticks were sending before the close"
    # Every handle closed exactly once, last opened first, and nothing after: no send once the
    # closing began, and no second set.
    assert len(check_handles(calls, [set(BANDS)])) == 1, "sets of opens: the one at start"


def test_enter_on_rescan_button_rescans(app):
    v = app.view()
    focus_band_list(app, v)
    mark = app.journal.mark()
    app.key("Tab", "Return")
    app.wait_view(lambda v: len(app.journal.calls(mark)) >= 8, 10, "a rescan")
    names = [e["entry"] for e in app.journal.calls(mark)]
    assert names.count("TxClose") == 4, "closes of the rescan"
    assert names.count("TxOpen") == 4, "opens of the rescan"
    time.sleep(0.5)
    assert app.running(), "the dialog stays open"
    app.wait_main()
