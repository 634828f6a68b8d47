"""The rescan button: every open handle closed, highest channel first, then four opens; rows,
ticks and the log start afresh."""

import sys

from rig import BANDS, check, check_equal, check_handles, expected_rows, main


def rescan_reopens_everything(s):
    app = s.start_drevon()
    s.drive(-1000, 0)
    app.toggle(1)
    before = app.view()
    check(before.log and not before.rows[1][2], "lines in the log and 35 unticked before the rescan")

    calls, v = app.rescan()
    s.pad.set()
    names = [e["entry"] for e in calls]
    check_equal(names[:4], ["TxClose"] * 4, "the closes come before any open")
    check_equal([n for n in names[4:] if n == "TxOpen"], ["TxOpen"] * 4, "then four opens")
    check_equal(v.rows, expected_rows(BANDS), "rows after the rescan, 35 ticked again")
    check_equal(v.log, [], "log after the rescan")
    check_equal(v.joy_name, before.joy_name, "controller name after the rescan")
    # The models are driven through the new handles.
    mark = s.journal.mark()
    ticks = s.drive(1000, 0)
    check(ticks and all(len(t) == 8 for t in ticks), "all four bands served after the rescan")
    used = {e["h"] for e in s.journal.calls(mark) if e["entry"] in ("TxCommand", "TxBoost")}
    s.desktop.key("Escape")
    app.wait_exit()
    # The rescan closes the first set, highest channel first, before it opens the second.
    sets = check_handles(s.journal.calls(), [set(BANDS)] * 2)
    check_equal([len(h) for h in sets], [4, 4], "handles opened at start and by the rescan")
    check_equal(used, set(sets[1]), "handles sent to after the rescan")


def rescan_closes_only_open_handles(s):
    app = s.start_drevon(units=[27, 45])
    _, v = app.rescan()
    check_equal([r[2] for r in v.rows], [True, False, True, False], "ticks after the rescan")
    s.desktop.key("Escape")
    app.wait_exit()
    # The rescan closes the two handles, the later channel first, before it opens again.
    sets = check_handles(s.journal.calls(), [{27, 45}] * 2)
    check_equal([len(h) for h in sets], [2, 2], "handles opened with two units, at start and by the rescan")


if __name__ == "__main__":
    sys.exit(main([rescan_reopens_everything, rescan_closes_only_open_handles]))
