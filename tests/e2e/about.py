"""The About box from the system menu: its texts and icon, ticks going on under it, and each
way of closing it."""

import time

import pytest

from rig.checks import wait_until
from rig.view import ABOUT_TITLE, IDOK, centre


@pytest.mark.basic
def test_about_box_shows_and_ticks_go_on(app):
    app.pad.set(0, -1000)
    wait_until(lambda: app.journal.sends(), 5, "sends before the About box")
    v = app.open_about()
    box = v.about_box()
    app.screenshot("about")
    # An icon static's text is its resource number, not something shown.
    texts = [(c["class"].lower(), c["text"]) for c in box["controls"] if c["text"] and "icon" not in c]
    assert texts == [("static", "Drevon Version 1.0"), ("button", "OK")], "texts of the About box"
    assert any(c.get("icon") for c in box["controls"]), "the icon is shown"
    assert not v.main["enabled"], "the main dialog is disabled under the About box"
    # Ticks go on: they read the controller, which refuses them while the box is in front.
    acquires = app.pad_journal.count_calls("Acquire")
    app.quiet_for(1.0, "sends while the About box is in front")
    assert app.pad_journal.count_calls("Acquire") - acquires >= 5, "ticks ran under the About box"
    app.key("Return")
    app.wait_view(lambda v: v.about_box() is None and v.main["enabled"], 5, "the About box closed")
    mark = app.journal.mark()
    wait_until(lambda: app.journal.sends(mark), 3, "sends to resume after the About box")
    app.pad.set()


def close_with_ok(app, v):
    app.click(*centre(v.control(IDOK, v.about_box())["rect"]))


CLOSINGS = [
    pytest.param(lambda app, v: app.key("Return"), id="closed_by_enter"),
    pytest.param(lambda app, v: app.key("Escape"), id="closed_by_escape"),
    pytest.param(close_with_ok, id="closed_by_ok"),
    pytest.param(lambda app, v: app.click_close_box(ABOUT_TITLE), id="closed_by_close_box"),
]


@pytest.mark.parametrize("close", CLOSINGS)
def test_about_box_closes(app, close):
    v = app.open_about()
    close(app, v)
    app.wait_view(lambda v: v.about_box() is None and v.main["enabled"], 5, "the About box closed")
    time.sleep(0.3)
    assert app.running(), "the main dialog goes on"
    assert app.drive(1000, 0), "sends after the About box closed"
