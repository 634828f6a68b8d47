"""Foreground: with another window in front nothing is sent or logged; back in front, the
models are driven again without the user doing anything else."""

import time

from rig.checks import wait_until
from rig.view import IDC_LOG_LIST


def test_another_window_in_front(app, fixture_dialog):
    app.pad.set(0, -1000)
    wait_until(lambda: app.journal.sends(), 5, "sends while in front")
    other = fixture_dialog()
    other.wait_view(lambda v: v.main and v.main["visible"] and v.main["foreground"], 10, "the other window in front")
    time.sleep(0.3)
    lines = len(app.view().log)
    app.quiet_for(1.0, "sends while another window is in front")
    assert len(app.view().log) == lines, "log lines while another window is in front"
    app.screenshot("behind")

    # The other window sits over the dialog's top; a click on a part still in sight brings it back.
    cover = other.view().main["rect"]
    log = app.view().control(IDC_LOG_LIST)["rect"]
    point = ((log[0] + log[2]) // 2, log[3] - 8)
    assert not (cover[0] <= point[0] < cover[2] and cover[1] <= point[1] < cover[3]), "the click point is in sight"
    app.click(*point)
    mark = app.journal.mark()
    app.wait_view(lambda v: v.foreground_is_main(), 5, "the dialog back in front")
    wait_until(lambda: app.journal.sends(mark), 3, "sends to resume by themselves")
    app.wait_view(lambda v: len(v.log) > lines, 3, "log lines to resume")
    app.pad.set()
    assert other.running(), "the other window is still open"
