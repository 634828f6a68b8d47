"""The library's settings window: a bad setting shows its problem, once, in a window of a process
the library starts beside Drevon, whose dialog comes back in front with a click and drives; the
window closes with its OK button and ends with Drevon; good settings show none."""

import time

import pytest

from rig.checks import wait_until
from rig.view import BANDS, IDC_LOG_LIST, NOTICE_TITLE, centre

# What a user may get wrong, and the problem lines the journal has for it.
BAD = {"ZANTRY_NOTICE": "1", "ZANTRY_SERIAL_UNITS": "COM3", "ZANTRY_HOLD_MS": "fast"}


def error_lines(app):
    """The library's complaints, as its journal has them."""
    with open(app.journal.path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n").split(" ", 2)[2] for line in f if line.split(" ", 2)[1:2] == ["error"]]


def notice_windows(app):
    """The settings windows among Drevon's and its children's windows."""
    return [w for w in app.view().windows if w["visible"] and w["title"] == NOTICE_TITLE]


def problems_of(window):
    __tracebackhide__ = True
    edits = [c for c in window["controls"] if c["class"].lower() == "edit"]
    assert len(edits) == 1, "the settings window's list of problems"
    return edits[0]["text"].split("\r\n")


def check_drives(app, when):
    __tracebackhide__ = True
    ticks = app.drive(0, -1000)
    assert ticks, "ticks of forward %s" % when
    for tick in ticks:
        assert [(band, value) for band, kind, value in tick if kind == "command"] == [(b, 0) for b in BANDS], (
            "a tick of forward %s" % when)


def wait_notice(app):
    wait_until(lambda: notice_windows(app), 10, "the settings window")
    return notice_windows(app)[0]


def test_bad_setting_shows_its_window_once_beside_a_working_dialog(drevon):
    app = drevon(zantry=BAD)
    window = wait_notice(app)
    errors = error_lines(app)
    assert len(errors) == 2, "the journal's complaints: %r" % errors
    assert "ZANTRY_SERIAL_UNITS=\"COM3\"" in errors[0] or "ZANTRY_SERIAL_UNITS=\"COM3\"" in errors[1], (
        "the serial units' complaint: %r" % errors)
    assert problems_of(window) == errors + [""], "the window's lines: the journal's complaints, one each"
    assert [c["text"] for c in window["controls"] if c["class"].lower() == "button"] == ["OK"], "its buttons"
    app.screenshot("notice")

    # Drevon's dialog comes back in front with a click, the settings window staying in sight on top,
    # and its controller drives.
    log = app.view().control(IDC_LOG_LIST)["rect"]
    app.click((log[0] + log[2]) // 2, (log[1] + log[3]) // 2)
    app.wait_view(lambda v: v.foreground_is_main(), 5, "Drevon's dialog in front")
    check_drives(app, "with the settings window up")
    assert len(notice_windows(app)) == 1, "settings windows with Drevon in front"

    # A rescan reads no settings again: still one window, no new complaint.
    app.rescan()
    assert len(notice_windows(app)) == 1, "settings windows after a rescan"
    assert error_lines(app) == errors, "complaints after a rescan"

    # OK closes it; Drevon, back in front, drives.
    app.click(*centre([c for c in window["controls"] if c["text"] == "OK"][0]["rect"]))
    wait_until(lambda: not notice_windows(app), 5, "the settings window to close")
    app.wait_view(lambda v: v.foreground_is_main(), 5, "Drevon's dialog in front after OK")
    check_drives(app, "once the settings window is closed")
    assert app.running(), "Drevon still running"


def test_window_ends_with_drevon(drevon):
    app = drevon(zantry=BAD)
    window = wait_notice(app)
    assert window, "the settings window"
    assert app.close(), "Drevon's window to close"
    app.wait_exit()
    wait_until(lambda: not app.view(NOTICE_TITLE).found, 10, "the settings window's process to end with Drevon")


@pytest.mark.parametrize("zantry", [pytest.param({"ZANTRY_NOTICE": "1"}, id="good_settings"),
                                    pytest.param(dict(BAD, ZANTRY_NOTICE="0"), id="switched_off")])
def test_no_window(drevon, zantry):
    app = drevon(zantry=zantry)
    app.rescan()
    time.sleep(2)  # more than a settings window takes to show
    assert notice_windows(app) == [], "settings windows"
    assert not app.view(NOTICE_TITLE).found, "no settings window's process"
