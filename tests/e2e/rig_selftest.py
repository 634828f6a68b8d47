"""The rig checks itself on a dialog of its own: the probe's readings, a click on a check box,
keys through the window manager, a message box read from outside, and a clean shutdown."""

import pytest

from rig.group import FIXTURE_TITLE
from rig.view import IDC_BAND_LIST, box_text


def fixture_up(fixture_dialog):
    app = fixture_dialog()
    return app, app.wait_view(lambda v: v.main and v.main["visible"], 20, "the fixture dialog")


@pytest.mark.basic
def test_reads_the_fixture(fixture_dialog):
    app, v = fixture_up(fixture_dialog)
    assert v.joy_name == "固定の名前", "edit text"
    assert v.rows == [("一番", "Installed", True), ("二番", "Not Installed", False)], "rows"
    # The last line grows between the probe's two questions about it.
    assert v.log == ["LF[Boost]", "行", "[Stop]", "F" * 1000], "log lines"
    assert v.selected == 2, "selected line"
    # The window manager hands the new window the foreground a moment after it shows.
    app.wait_view(lambda v: v.foreground_is_main(), 5, "the new dialog in front")
    app.screenshot("fixture")


@pytest.mark.basic
def test_clicks_keys_and_message_box(fixture_dialog):
    app, v = fixture_up(fixture_dialog)
    rows = v.control(IDC_BAND_LIST)["rows"]
    app.click(*rows[1]["check_point"])
    v = app.wait_view(lambda v: v.rows[1][2], 5, "row 1 ticked by a click on its box")
    app.click(*rows[0]["check_point"])
    v = app.wait_view(lambda v: not v.rows[0][2], 5, "row 0 unticked by a click on its box")
    assert v.rows[1][2], "row 1 stays ticked"

    # From the list, Tab goes to the button and Enter presses it.
    app.click(*rows[0]["row_point"])
    app.key("Tab", "Return")
    v = app.wait_view(lambda v: v.message_box() is not None, 5, "the message box")
    box = v.message_box()
    assert box["title"] == "e2e-fixture", "message box caption"
    assert box_text(box) == ["fixture box\r\nsecond line"], "message box text"
    assert not v.main["enabled"], "the dialog is disabled under its box"
    app.key("Return")
    v = app.wait_view(lambda v: v.message_box() is None and v.main["enabled"], 5, "the box closed")

    # The close box of the window manager's frame ends the dialog as IDCANCEL.
    app.click_close_box(FIXTURE_TITLE)
    assert app.wait_exit() == 2, "exit code after the close box"
