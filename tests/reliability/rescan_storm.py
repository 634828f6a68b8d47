"""Rescan storm: the Rescan button clicked many times in a row with the stick held, then the program
closed. Every handle opened is closed, none is used after its close, no open finds the units used
up, every tick between the rescans drives all four bands, and the process's objects, handles and
private memory after the storm are those after a warm-up.

  python3 tests/reliability/rescan_storm.py --build-dir build/win32 --arch win32 [--rescans 1000]"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))

import rig  # noqa: E402
from accounting import HandleLedger, figures_row, growth_problems, journal_line, read_figures  # noqa: E402
from tick_rules import cut_ticks, judge  # noqa: E402

STICK = (-800, -900, 1, 0)     # forward-left with boost
WARM_UP = 100
CHUNK = 100
PAUSE_MS = 20                  # between clicks, so that ticks run between the rescans
CHUNK_TIMEOUT = 120


def parse(argv):
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--rescans", type=int, default=1000)
    return parser.parse_known_args(argv)


OPTIONS, RIG_ARGV = parse(sys.argv[1:])


def rescan_storm(s):
    rig.check(OPTIONS.rescans > WARM_UP, "more rescans than the warm-up of %d" % WARM_UP)
    app = s.start_drevon()
    pid = rig.process_of(app.proc.pid, "Drevon.exe")
    s.pad.set(*STICK)
    rig.wait_until(lambda: s.journal.sends(), 5, "sends with the stick held")

    before = read_figures(app, pid)
    started = time.monotonic()
    longest = app.rescan_clicks(WARM_UP, PAUSE_MS, CHUNK_TIMEOUT)["longest_us"]
    readings = [(WARM_UP, read_figures(app, pid))]
    done = WARM_UP
    while done < OPTIONS.rescans:
        count = min(CHUNK, OPTIONS.rescans - done)
        longest = max(longest, app.rescan_clicks(count, PAUSE_MS, CHUNK_TIMEOUT)["longest_us"])
        done += count
        readings.append((done, read_figures(app, pid)))
    storm_seconds = time.monotonic() - started

    v = app.view()
    rig.check_equal(v.rows, rig.expected_rows(rig.BANDS), "rows after the storm")
    rig.check(all(line == "LF[Boost]" for line in v.log), "log after the storm: %r" % v.log[-3:])
    s.pad.set()
    time.sleep(0.3)
    s.desktop.key("Escape")
    rig.check_equal(app.wait_exit(10), 0, "exit code after Esc")

    entries = s.journal.entries()
    ledger = HandleLedger(entries, units=4)
    ticks, orphans = cut_ticks(s.pad_journal.path, entries)
    driven = [t for t in ticks if t.state == STICK]
    wrong = judge(ticks, lambda t: [rig.BANDS])
    report = {"rescans": done, "seconds": round(storm_seconds, 1), "longest_rescan_ms": longest / 1000.0,
              "ticks": len(ticks), "ticks_driven": len(driven),
              "ledger": ledger.summary(), "figures": [{"after": n, **f} for n, f in [(0, before)] + readings]}
    with open(s.case_file("figures.json"), "w") as f:
        json.dump(report, f, indent=1)

    print("%d rescans in %.1f s (%.1f ms a click with its %d ms pause, the longest rescan %.1f ms), "
          "%d ticks between them, %d with the stick read as held" % (
              done, storm_seconds, 1000.0 * storm_seconds / done, PAUSE_MS, longest / 1000.0, len(ticks),
              len(driven)))
    print(journal_line(ledger.summary()))
    for n, figures in [(0, before)] + readings:
        print(figures_row("after %d" % n, figures))

    problems = ledger.check(closed=True)
    rig.check_equal(ledger.attempts, 4 * (done + 1), "opens: four at start and four per rescan")
    rig.check(len(driven) > done // 4, "ticks with the stick held ran between the rescans")
    rig.check(not wrong, "%d of %d ticks sent other than the plan for all four bands, e.g. %r" % (
        len(wrong), len(ticks), wrong[:1]))
    rig.check(not orphans, "sends outside any tick: %r" % orphans[:3])
    problems += growth_problems([f for _, f in readings])
    rig.check(not problems, "; ".join(problems))


if __name__ == "__main__":
    sys.exit(rig.main([rescan_storm], group="rescan_storm", argv=RIG_ARGV))
