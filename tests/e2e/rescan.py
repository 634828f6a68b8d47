"""The rescan button: every open handle closed, highest channel first, then four opens; rows,
ticks and the log start afresh."""

from rig.rules import check_handles, expected_rows
from rig.view import BANDS


def test_rescan_reopens_everything(app):
    app.drive(-1000, 0)
    app.toggle(1)
    before = app.view()
    assert before.log and not before.rows[1][2], "lines in the log and 35 unticked before the rescan"

    calls, v = app.rescan()
    app.pad.set()
    names = [e["entry"] for e in calls]
    assert names[:4] == ["TxClose"] * 4, "the closes come before any open"
    assert [n for n in names[4:] if n == "TxOpen"] == ["TxOpen"] * 4, "then four opens"
    assert v.rows == expected_rows(BANDS), "rows after the rescan, 35 ticked again"
    assert v.log == [], "log after the rescan"
    assert v.joy_name == before.joy_name, "controller name after the rescan"
    # The models are driven through the new handles.
    mark = app.journal.mark()
    ticks = app.drive(1000, 0)
    assert ticks and all(len(t) == 8 for t in ticks), "all four bands served after the rescan"
    used = {e["h"] for e in app.journal.calls(mark) if e["entry"] in ("TxCommand", "TxBoost")}
    app.key("Escape")
    app.wait_exit()
    # The rescan closes the first set, highest channel first, before it opens the second.
    sets = check_handles(app.journal.calls(), [set(BANDS)] * 2)
    assert [len(h) for h in sets] == [4, 4], "handles opened at start and by the rescan"
    assert used == set(sets[1]), "handles sent to after the rescan"


def test_rescan_closes_only_open_handles(drevon):
    app = drevon(units=[27, 45])
    _, v = app.rescan()
    assert [r[2] for r in v.rows] == [True, False, True, False], "ticks after the rescan"
    app.key("Escape")
    app.wait_exit()
    # The rescan closes the two handles, the later channel first, before it opens again.
    sets = check_handles(app.journal.calls(), [{27, 45}] * 2)
    assert [len(h) for h in sets] == [2, 2], "handles opened with two units, at start and by the rescan"
