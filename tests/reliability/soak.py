"""Soak: a long run of random user actions on the released program, from a seed printed at the
start so that the same actions can be played again: stick and buttons held for a while, rows
ticked and unticked, rescans, the About box, another program brought to the front and the dialog
clicked back. At the end: every handle opened was closed and never used after, no open found the
units used up, the process's objects, handles and memory did not grow after the warm-up, and every
tick sent exactly what the input it read asks for, to the ticked installed bands in band order,
while every read gave what was held at that moment and none succeeded with the dialog behind.

  bash scripts/soak.sh [--minutes 30] [--seed S] [--arch win32|win64]"""

import argparse
import bisect
import json
import random
import sys
import time

from accounting import HandleLedger, figures_row, growth_problems, journal_line, read_figures
from rig.checks import check, check_equal
from rig.group import FIXTURE_TITLE, Group
from rig.journals import cut_ticks, now
from rig.processes import process_of, tear_down_on_signals
from rig.rules import expected_rows
from rig.view import BANDS, MAIN_TITLE
from tick_rules import judge

AXIS = (-1000, -800, -501, -500, 0, 500, 501, 800, 1000)
ACTIONS = (("stick", 50), ("idle", 8), ("toggle", 14), ("rescan", 8), ("about", 10), ("focus", 10))
OTHER_AT = (520, 300)          # where the other program's window is moved, clear of the dialog
READ_SLACK = 0.05              # a read's time stamp is taken as the call ends, on a loaded machine later
AWAY_SETTLE = 0.15             # after the dialog is seen behind, the next tick's read fails
FIGURES_EVERY = 60.0


class Timeline:
    """What the soak held and did, with the moments each change was made and seen."""

    def __init__(self):
        self.writes = [(float("-inf"), float("-inf"), (0, 0, 0, 0))]   # (before, after, state)
        self.toggles = []                                               # (before, seen, row, ticked)
        self.away = []                                                  # (seen behind, going back)
        self._befores = []

    def states_at(self, t):
        """The held states a read stamped at t may have seen: the last one written before t, and
        the one before it while that write may still have been landing."""
        if len(self._befores) != len(self.writes):
            self._befores = [before for before, _, _ in self.writes]
        i = bisect.bisect_right(self._befores, t) - 1
        out = [self.writes[i][2]]
        if i > 0 and t <= self.writes[i][1] + READ_SLACK:
            out.append(self.writes[i - 1][2])
        return out


class BandsAt:
    """The bands a tick may serve: after each rescan the installed ones, then the toggles so far."""

    def __init__(self, entries, toggles):
        self.resets = []
        open_bands = {}
        for e in entries:
            if e["entry"] == "TxOpen" and e["status"] == "0" and e["h"] != "0":
                open_bands[e["h"]] = e["band"]
            elif e["entry"] == "TxClose":
                open_bands.pop(e["h"], None)
            else:
                continue
            self.resets.append((e["time"], {b for b in open_bands.values() if b in BANDS}))
        self.times = [r[0] for r in self.resets]
        self.toggles = toggles

    def __call__(self, t):
        i = bisect.bisect_right(self.times, t) - 1
        reset_time, installed = self.resets[i] if i >= 0 else (float("-inf"), set())
        choices = [dict((b, b in installed) for b in BANDS)]
        for before, seen, row, ticked in self.toggles:
            if before < reset_time or before > t:
                continue  # wiped by the rescan, or not yet clicked
            band = BANDS[row]
            if seen >= t:  # clicked but not yet seen: a tick may go either way
                choices += [dict(c) for c in choices]
            for c in choices[len(choices) // 2 if seen >= t else 0:]:
                c[band] = ticked
        return [[b for b in BANDS if c[b] and b in installed] for c in choices]


class Soak:
    def __init__(self, s, args, rng):
        self.s = s
        self.args = args
        self.rng = rng
        self.timeline = Timeline()
        self.counts = dict((name, 0) for name, _ in ACTIONS)
        self.actions_log = open(s.file("actions.log"), "w")

    def log(self, text):
        self.actions_log.write("%.6f %s\n" % (now(), text))
        self.actions_log.flush()

    def hold(self, state):
        before = now()
        self.app.pad.set(*state)
        self.timeline.writes.append((before, now(), state))
        self.log("hold %r" % (state,))

    def wait_front(self, what):
        return self.app.wait_view(lambda v: v.foreground_is_main() and v.about_box() is None
                                  and v.main["enabled"], 5, what)

    def start(self):
        units = [int(u) for u in self.args.units.split(",")]
        self.units = units
        self.app = self.s.start_drevon(units=units)
        self.pid = process_of(self.app.proc.pid, "Drevon.exe")
        self.other = self.s.start_fixture()
        self.other.wait_view(lambda v: v.main and v.main["visible"], 10, "the other program's window")
        # Moved aside as a user would drag it, so each window keeps a part in sight to click.
        self.app.desktop.xdotool("search", "--name", "^%s$" % FIXTURE_TITLE, "windowmove", *OTHER_AT)
        self.other.wait_view(lambda v: v.main["rect"][0] >= OTHER_AT[0] - 10, 5, "the other window moved")
        self.click_caption(MAIN_TITLE)
        self.wait_front("the dialog in front at the start")

    def click_caption(self, title):
        (left, top, right, _), height = self.app.desktop.frame(title)
        self.app.desktop.click((left + right) // 2, top + height // 2)

    def step(self):
        name = self.rng.choices([a for a, _ in ACTIONS], [w for _, w in ACTIONS])[0]
        self.counts[name] += 1
        getattr(self, "do_" + name)()

    def pause(self, low, high):
        time.sleep(self.rng.uniform(low, high))

    def do_stick(self):
        self.hold((self.rng.choice(AXIS), self.rng.choice(AXIS), int(self.rng.random() < 0.3),
                   int(self.rng.random() < 0.2)))
        self.pause(0.2, 1.5)

    def do_idle(self):
        self.hold((0, 0, 0, 0))
        self.pause(0.3, 1.5)

    def do_toggle(self):
        row = self.rng.randrange(4)
        before = now()
        v = self.app.toggle(row)
        self.timeline.toggles.append((before, now(), row, v.rows[row][2]))
        self.log("toggle row %d to %s" % (row, v.rows[row][2]))
        # A second click on the same box within the double-click time would be a double click.
        self.pause(0.6, 1.2)

    def do_rescan(self):
        self.log("rescan")
        _, v = self.app.rescan()
        installed = set(self.ledger_now().installed())
        check_equal(v.rows, expected_rows(installed), "rows after a rescan")

    def ledger_now(self):
        return HandleLedger(self.app.journal.entries(), len(self.units))

    def do_about(self):
        self.log("about")
        self.app.open_about()
        self.timeline.away.append([now(), None])
        self.pause(0.3, 1.5)
        self.timeline.away[-1][1] = now()
        self.app.desktop.key(self.rng.choice(("Return", "Escape")))
        self.wait_front("the About box closed and the dialog in front")

    def do_focus(self):
        self.log("focus away")
        self.click_caption(FIXTURE_TITLE)
        self.app.wait_view(lambda v: not v.foreground_is_main(), 5, "the other program in front")
        self.timeline.away.append([now(), None])
        self.pause(0.3, 1.5)
        self.timeline.away[-1][1] = now()
        self.click_caption(MAIN_TITLE)
        self.wait_front("the dialog back in front")


def check_run(soak, entries):
    """Every rule of the run against the journals and the timeline: a list of problems, and figures."""
    app, t = soak.app, soak.timeline
    ledger = HandleLedger(entries, len(soak.units))
    problems = ledger.check(closed=True)
    ticks, orphans = cut_ticks(app.pad_journal.path, entries)
    bands_at = BandsAt(entries, t.toggles)
    wrong = judge(ticks, bands_at)
    stale = [(tick.time, tick.state, t.states_at(tick.time)) for tick in ticks if tick.state not in t.states_at(tick.time)]
    behind = [tick.time for tick in ticks if any(seen + AWAY_SETTLE <= tick.time <= back for seen, back in t.away)]
    for what, items in (("ticks that sent other than their input asks for", wrong),
                        ("reads that gave other than what was held", stale),
                        ("reads that succeeded with the dialog behind", behind),
                        ("sends outside any tick", orphans)):
        if items:
            problems.append("%d %s, e.g. %r" % (len(items), what, items[:2]))
    driven = [tick for tick in ticks if tick.sends]
    return problems, {"ledger": ledger.summary(), "ticks": len(ticks), "ticks_sending": len(driven),
                      # ticks read while a change was landing, judged against either side of it
                      "ticks_during_toggle": sum(1 for tick in ticks if len(bands_at(tick.time)) > 1),
                      "reads_during_write": sum(1 for tick in ticks if len(t.states_at(tick.time)) > 1),
                      "ticks_idle": sum(1 for tick in ticks if tick.state == (0, 0, 0, 0)),
                      "sends": sum(len(tick.sends) for tick in ticks)}


def run(s, args, seed):
    rng = random.Random(seed)
    soak = Soak(s, args, rng)
    soak.start()
    started = time.monotonic()
    deadline = started + 60 * args.minutes
    # The first About box, system menu and focus change load what Wine then keeps: the baseline is
    # taken once every kind of action has run twice, and not before a minute (a tenth of a short run).
    warm_up = started + min(60.0, 6 * args.minutes)
    readings, steps, next_figures = [], 0, None
    while time.monotonic() < deadline:
        soak.step()
        steps += 1
        if next_figures is None and time.monotonic() >= warm_up and min(soak.counts.values()) >= 2:
            next_figures = time.monotonic()
        if next_figures is not None and time.monotonic() >= next_figures:
            readings.append((round(time.monotonic() - started), read_figures(soak.app, soak.pid)))
            next_figures += FIGURES_EVERY
    if not readings or time.monotonic() - started - readings[-1][0] > 5:
        readings.append((round(time.monotonic() - started), read_figures(soak.app, soak.pid)))
    check(len(readings) >= 2, "the run ended before its warm-up did: make it longer")
    soak.hold((0, 0, 0, 0))
    soak.wait_front("the dialog in front at the end")
    soak.app.key("Escape")
    check_equal(soak.app.wait_exit(10), 0, "exit code after Esc")

    problems, figures = check_run(soak, soak.app.journal.entries())
    problems += growth_problems([f for _, f in readings])
    report = dict(figures, seed=seed, minutes=args.minutes, seconds=round(time.monotonic() - started),
                  steps=steps, actions=soak.counts, units=soak.units,
                  figures=[dict(f, at_seconds=at) for at, f in readings], problems=problems)
    with open(s.file("report.json"), "w") as f:
        json.dump(report, f, indent=1)
    print("soak: %d steps in %d s: %s" % (steps, report["seconds"], ", ".join(
        "%s %d" % kv for kv in soak.counts.items())))
    print("ticks: %(ticks)d read the controller, %(ticks_sending)d sent (%(sends)d sends), %(ticks_idle)d idle; "
          "%(ticks_during_toggle)d while a tick box change landed, %(reads_during_write)d while the stick moved"
          % figures)
    print(journal_line(figures["ledger"]))
    for at, f in readings:
        print(figures_row("at %d s" % at, f))
    print("report: %s" % s.file("report.json"))
    check(not problems, "; ".join(problems))


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--arch", choices=("win32", "win64"), required=True)
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--units", default="27,35,45,57", help="the stand-in's units, in the order it hands them out")
    return parser.parse_args(argv)


def main(argv):
    options = parse(argv)
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 31)
    print("soak: seed %d, %g minutes (replay: --seed %d)" % (seed, options.minutes, seed), flush=True)
    # Every wait is bounded; the budget bounds the whole run too, tearing down on the way out.
    tear_down_on_signals(int(60 * options.minutes) + 600)
    with Group(options.build_dir, options.arch, "soak") as group, group.case("soak") as case:
        try:
            run(case, options, seed)
        except Exception:
            print("soak failed, seed %d; screenshot: %s" % (seed, case.screenshot("failure")), flush=True)
            raise
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
