"""The stand-in's units and faults, and the band rows the program makes of them: which rows say
"Installed", which are ticked, which bands are driven, and that every open handle is closed."""

import sys

from rig import BANDS, check, check_equal, check_handles, expected_rows, main

# name, stand-in settings, bands driven (the rows that say "Installed" and start ticked),
# handles left open that are never sent to
CASES = [
    ("no_units", {"units": []}, [], 0),
    ("one_unit_on_45", {"units": [45]}, [45], 0),
    ("two_units_on_27", {"units": [27, 27]}, [27], 1),
    ("unit_on_40", {"units": [40, 35]}, [35], 1),
    ("open_gives_handle_0", {"zantry": {"ZANTRY_FAULT_OPEN_ZERO": "0"}}, [35, 45, 57], 0),
    ("info_fails", {"zantry": {"ZANTRY_FAULT_INFO_FAIL": "2"}}, [27, 35, 57], 1),
]


def make_case(name, settings, driven, idle_handles):
    def case(s):
        app = s.start_drevon(**settings)
        v = app.view()
        check_equal(v.rows, expected_rows(driven), "rows")
        # Tick every row, as a user may: rows without a transmitter are still skipped.
        for row, (_, _, ticked) in enumerate(v.rows):
            if not ticked:
                app.toggle(row)
        ticks = s.drive(0, -1000)
        log = app.view().log
        check(log and set(log) == {"F"}, "input is logged even when nothing can be sent: %r" % log)
        if driven:
            check_equal(len(log), len(ticks), "one line per tick")
        else:
            check_equal(ticks, [], "sends with no installed band")
        for tick in ticks:
            check_equal([band for band, kind, _ in tick if kind == "command"], driven, "bands driven")

        sent = {e["h"] for e in s.journal.calls() if e["entry"] in ("TxCommand", "TxBoost")}
        s.desktop.key("Escape")
        app.wait_exit()
        # Every open handle closed once, last first; every row was ticked.
        sets = check_handles(s.journal.calls(), [set(BANDS)])
        check_equal(len(sets), 1, "sets of opens: the one at start")
        check_equal(len(set(sets[0]) - sent), idle_handles, "open handles that are never sent to")
    case.__name__ = name
    return case


if __name__ == "__main__":
    sys.exit(main([make_case(*row) for row in CASES]))
