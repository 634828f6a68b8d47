"""Rescan storm: the Rescan button clicked many times in a row with the stick held, then the program
closed. Every handle opened is closed, none is used after its close, no open finds the units used
up, every tick between the rescans drives all four bands, and the process's objects, handles and
private memory after the storm are those after a warm-up.

  ctest --preset win32 -R rescan_storm     (or pytest with the rig, see docs/reliability.md)"""

import json
import time

from accounting import HandleLedger, figures_row, growth_problems, journal_line, read_figures
from rig.checks import wait_until
from rig.journals import cut_ticks
from rig.processes import process_of
from rig.rules import expected_rows
from rig.view import BANDS
from tick_rules import judge

STICK = (-800, -900, 1, 0)     # forward-left with boost
WARM_UP = 100
CHUNK = 100
PAUSE_MS = 20                  # between clicks, so that ticks run between the rescans
CHUNK_TIMEOUT = 120


def test_rescan_storm(app, case, pytestconfig):
    rescans = pytestconfig.getoption("--rescans")
    assert rescans > WARM_UP, "more rescans than the warm-up of %d" % WARM_UP
    pid = process_of(app.proc.pid, "Drevon.exe")
    app.pad.set(*STICK)
    wait_until(lambda: app.journal.sends(), 5, "sends with the stick held")

    before = read_figures(app, pid)
    started = time.monotonic()
    longest = app.rescan_clicks(WARM_UP, PAUSE_MS, CHUNK_TIMEOUT)["longest_us"]
    readings = [(WARM_UP, read_figures(app, pid))]
    done = WARM_UP
    while done < rescans:
        count = min(CHUNK, rescans - done)
        longest = max(longest, app.rescan_clicks(count, PAUSE_MS, CHUNK_TIMEOUT)["longest_us"])
        done += count
        readings.append((done, read_figures(app, pid)))
    storm_seconds = time.monotonic() - started

    v = app.view()
    assert v.rows == expected_rows(BANDS), "rows after the storm"
    assert all(line == "LF[Boost]" for line in v.log), "log after the storm: %r" % v.log[-3:]
    app.pad.set()
    time.sleep(0.3)
    app.key("Escape")
    assert app.wait_exit(10) == 0, "exit code after Esc"

    entries = app.journal.entries()
    ledger = HandleLedger(entries, units=4)
    ticks, orphans = cut_ticks(app.pad_journal.path, entries)
    driven = [t for t in ticks if t.state == STICK]
    wrong = judge(ticks, lambda t: [BANDS])
    report = {"rescans": done, "seconds": round(storm_seconds, 1), "longest_rescan_ms": longest / 1000.0,
              "ticks": len(ticks), "ticks_driven": len(driven),
              "ledger": ledger.summary(), "figures": [{"after": n, **f} for n, f in [(0, before)] + readings]}
    with open(case.file("figures.json"), "w") as f:
        json.dump(report, f, indent=1)

    print("%d rescans in %.1f s (%.1f ms a click with its %d ms pause, the longest rescan %.1f ms), "
          "%d ticks between them, %d with the stick read as held" % (
              done, storm_seconds, 1000.0 * storm_seconds / done, PAUSE_MS, longest / 1000.0, len(ticks),
              len(driven)))
    print(journal_line(ledger.summary()))
    for n, figures in [(0, before)] + readings:
        print(figures_row("after %d" % n, figures))

    problems = ledger.check(closed=True)
    assert ledger.attempts == 4 * (done + 1), "opens: four at start and four per rescan"
    assert len(driven) > done // 4, "ticks with the stick held ran between the rescans"
    assert not wrong, ("%d of %d ticks sent other than the plan for all four bands, e.g. %r" % (
        len(wrong), len(ticks), wrong[:1]))
    assert not orphans, "sends outside any tick: %r" % orphans[:3]
    problems += growth_problems([f for _, f in readings])
    assert not problems, "; ".join(problems)

