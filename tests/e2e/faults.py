"""The stand-in's units and faults, and the band rows the program makes of them: which rows say
"Installed", which are ticked, which bands are driven, and that every open handle is closed."""

import pytest

from rig.rules import check_handles, expected_rows
from rig.view import BANDS

# stand-in settings, bands driven (the rows that say "Installed" and start ticked),
# handles left open that are never sent to
CASES = [
    pytest.param({"units": []}, [], 0, id="no_units"),
    pytest.param({"units": [45]}, [45], 0, id="one_unit_on_45"),
    pytest.param({"units": [27, 27]}, [27], 1, id="two_units_on_27"),
    pytest.param({"units": [40, 35]}, [35], 1, id="unit_on_40"),
    pytest.param({"zantry": {"ZANTRY_FAULT_OPEN_ZERO": "0"}}, [35, 45, 57], 0, id="open_gives_handle_0"),
    pytest.param({"zantry": {"ZANTRY_FAULT_INFO_FAIL": "2"}}, [27, 35, 57], 1, id="info_fails"),
]


@pytest.mark.parametrize("settings, driven, idle_handles", CASES)
def test_units_and_faults(drevon, settings, driven, idle_handles):
    app = drevon(**settings)
    v = app.view()
    assert v.rows == expected_rows(driven), "rows"
    # Tick every row, as a user may: rows without a transmitter are still skipped.
    app.set_ticks([True] * len(BANDS), v)
    ticks = app.drive(0, -1000)
    log = app.view().log
    assert log and set(log) == {"F"}, "input is logged even when nothing can be sent: %r" % log
    if driven:
        assert len(log) == len(ticks), "one line per tick"
    else:
        assert ticks == [], "sends with no installed band"
    for tick in ticks:
        assert [band for band, kind, _ in tick if kind == "command"] == driven, "bands driven"

    sent = {e["h"] for e in app.journal.calls() if e["entry"] in ("TxCommand", "TxBoost")}
    app.key("Escape")
    app.wait_exit()
    # Every open handle closed once, last first; every row was ticked.
    sets = check_handles(app.journal.calls(), [set(BANDS)])
    assert len(sets) == 1, "sets of opens: the one at start"
    assert len(set(sets[0]) - sent) == idle_handles, "open handles that are never sent to"
