#!/usr/bin/env python3
"""Drevon's benchmark: the released Drevon.exe under Wine with the stand-in ZantryLib.DLL (four
units, all ticked, no delay) and the virtual controller, on the end-to-end rig's display and
prefix. It measures, side by side in one run for each architecture:

  start-up    launch (`wine Drevon.exe`) to the dialog visible with its four rows filled;
  period      the time between successive ticks, stick centred and stick deflected;
  span        a tick's state read to its last transmitter call, against the same calls made bare
              by bench-floor (the floor);
  serial      the period and span, stick deflected, with the library's four units on serial ports
              (simulated boards behind COM links) instead of simulated units; then the CPU of
              their writer threads, stick centred and deflected;
  CRSF        the same with four CRSF units on drained ptys, and the frames a second they took;
  CPU         the process's CPU time per second, stick centred and stick deflected;
  allocations heap allocations per tick, from bench-ticks (the tick over the doubles);
  whole tick  bench-ticks' deflected tick with the messages it leaves dispatched, against
              bench-listbox (a naive list box doing the tick's three list calls), on the X
              display and with Wine's null graphics driver.

With --before TREE, an older tree exported beside this one (its own build/ beside its sources,
built with this tree's bench/), each architecture is measured on both trees in the same run.

Writes a table to stdout and every figure to a JSON file. Not one of the tests: nothing fails
on a figure; the targets are shown beside them.

  bash scripts/bench.sh [--seconds 60] [--arch win32 win64] [--out build/bench/results.json]
  bash scripts/bench.sh --report build/bench/results.json --markdown
"""

import argparse
import datetime
import glob
import json
import os
import subprocess
import sys
import time

from analysis import Ticks, period_figures, read_events, summary
from board_sim import Board
from radio_frames import CRSF_CHANNELS, CrsfSplitter
from radio_line import RadioLine
from rig.app import Pad
from rig.checks import check, check_equal
from rig.group import Group
from rig.journals import now
from rig.prefix import ROOT, SCRIPTS, wine_env, windows_path
from rig.processes import process_of, tear_down_on_signals
from rig.rules import expected_rows
from rig.view import BANDS, MAIN_TITLE

STICK = (-800, -900)      # forward-left, no button: boost off and one command for each band
STICK_LINE = "LF"
SENDS_PER_TICK = 8        # four ticked bands, two calls each
PERIOD = 0.1
SETTLE = 0.5              # after the stick moves, before a phase is timed
FEED_THREAD = "zantry-feed"  # the name the library gives each fed unit's writer thread
CRSF_SETTING = "CRSF_UNITS"


def thread_cpu(pid, name=None):
    """{thread id: CPU seconds so far} of a process's threads, or of those named name only, from
    the scheduler's own accounting."""
    times = {}
    for task in glob.glob("/proc/%d/task/*" % pid):
        try:
            if name is not None:
                with open(task + "/comm") as f:
                    if f.read().rstrip("\n") != name:
                        continue
            with open(task + "/schedstat") as f:
                times[int(os.path.basename(task))] = int(f.read().split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return times


def cpu_seconds(pid):
    """CPU time of every thread of a process so far."""
    return sum(thread_cpu(pid).values())


def wineserver_of(prefix):
    """The wineserver serving prefix: its working folder is named after the prefix's device and inode."""
    info = os.stat(prefix)
    folder = "server-%x-%x" % (info.st_dev, info.st_ino)
    for comm in glob.glob("/proc/[0-9]*/comm"):
        pid = int(comm.split("/")[2])
        try:
            with open(comm) as f:
                if not f.read().startswith("wineserver"):  # wineserver32 or wineserver64
                    continue
            if os.path.basename(os.readlink("/proc/%d/cwd" % pid)) == folder:
                return pid
        except OSError:
            continue
    return None


def is_channels(frame):
    return frame.type == CRSF_CHANNELS


class Bench:
    """The measurements on one group; s is the case of the one being made, app its last run."""

    def __init__(self, group, args):
        self.group = group
        self.s = None
        self.app = None
        self.args = args
        self.tools = os.path.join(group.build, "bench")

    def tool(self, name):
        return windows_path(os.path.join(self.tools, name))

    def measure(self, name, how):
        """One measurement in a case of its own, its programs stopped at the end."""
        with self.group.case(name) as self.s:
            return how()

    def startup(self):
        """Launches the program and closes it again, timing each launch with bench-watch."""
        runs = []
        for _ in range(self.args.launches):
            watch = subprocess.Popen(["wine", self.tool("bench-watch.exe"), MAIN_TITLE, "close"],
                                     env=self.group.prefix.env(), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            try:
                check(watch.stdout.readline().strip() == b"watching", "bench-watch did not start")
                launched = now()
                self.app = app = self.s.start_drevon(wait=False)
                ready = watch.stdout.readline().strip()
                check(ready.isdigit(), "bench-watch saw no dialog")
                app.wait_exit(20)
                self.s.stop()
            finally:
                if watch.poll() is None:
                    watch.kill()
                watch.wait()
            entries = self.app.journal.entries()
            first_call = entries[0]["time"] if entries else None
            runs.append({"seconds": int(ready) / 1e6 - launched,
                         "to_first_library_call": first_call - launched if first_call else None})
        totals = [r["seconds"] for r in runs]
        first_calls = [r["to_first_library_call"] for r in runs if r["to_first_library_call"] is not None]
        return {"runs": runs, "median": summary(totals)["p50"], "min": min(totals), "max": max(totals),
                "to_first_library_call_median": summary(first_calls).get("p50")}

    def _launch(self, **zantry):
        self.app = app = self.s.start_drevon(zantry=zantry)
        pid = process_of(app.proc.pid, "Drevon.exe")
        check(pid is not None, "no process Drevon.exe under the launcher")
        check(app.view().foreground_is_main(), "the dialog is in front, so it holds the controller")
        return app, pid, wineserver_of(self.group.prefix.prefix)

    def _phase(self, pid, server, x, y):
        """Holds the stick for the set time; gives the phase's times and CPU load."""
        self.app.pad.set(x, y)
        time.sleep(SETTLE)
        begin, cpu, server_cpu = now(), cpu_seconds(pid), cpu_seconds(server) if server else 0.0
        feed = thread_cpu(pid, FEED_THREAD)
        time.sleep(self.args.seconds)
        end = now()
        wall = end - begin
        feed_end = thread_cpu(pid, FEED_THREAD)
        fed = [feed_end[tid] - feed[tid] for tid in feed if tid in feed_end]
        return {"begin": begin, "end": end,
                "cpu_pct": 100.0 * (cpu_seconds(pid) - cpu) / wall,
                "wineserver_cpu_pct": 100.0 * (cpu_seconds(server) - server_cpu) / wall if server else None,
                "feed_threads": len(fed), "feed_cpu_pct": 100.0 * sum(fed) / wall}

    def ticks(self):
        """Both journals on, the stick centred and then deflected for the set time each: the tick
        period of both, and the span of the deflected ticks."""
        app, pid, server = self._launch()
        idle = self._phase(pid, server, 0, 0)
        active = self._phase(pid, server, *STICK)
        self.app.pad.set()
        self.s.stop()
        ticks = Ticks(read_events(self.app.pad_journal.path), read_events(self.app.journal.path))
        spans, count = ticks.spans(active["begin"], active["end"], SENDS_PER_TICK)
        check(count > 0 and len(spans) >= 0.95 * count, "only %d of %d ticks sent to all four bands" % (len(spans), count))
        return {"period": period_figures(ticks.periods(active["begin"], active["end"]), PERIOD),
                "period_centred": period_figures(ticks.periods(idle["begin"], idle["end"]), PERIOD),
                "span": summary(spans, 1e6), "ticks": count, "cpu_with_journals": active["cpu_pct"]}

    def fed_units(self, setting, ports):
        """As ticks, deflected only, with the library's four units of one kind behind COM5-COM8,
        linked to the given devices, and the stand-in's simulated units off: the period and span
        with the journals on; then, no journal, the stick centred and deflected (the state read
        from its file on every tick) for the CPU of the units' writer threads, of the process and
        of the wineserver, and the channel frames a second each port took (when ports count them)."""
        names = []
        for number, band, port in zip(range(5, 9), BANDS, ports):
            self.group.prefix.link_port("com%d" % number, port.pty)
            names.append("COM%d:%d" % (number, band))
        zantry = {"ZANTRY_UNITS": "none", setting: ",".join(names)}
        app, pid, server = self._launch(**zantry)
        check_equal(app.view().rows, expected_rows(set(BANDS)), "rows with four units")
        active = self._phase(pid, server, *STICK)
        self.app.pad.set()
        self.s.stop()
        ticks = Ticks(read_events(self.app.pad_journal.path), read_events(self.app.journal.path))
        spans, count = ticks.spans(active["begin"], active["end"], SENDS_PER_TICK)
        check(count > 0 and len(spans) >= 0.95 * count, "only %d of %d ticks sent to all four units" % (len(spans), count))
        app, pid, server = self._launch(ZANTRY_JOURNAL="", VPAD_JOURNAL="", **zantry)
        check_equal(app.view().rows, expected_rows(set(BANDS)), "rows with four units, no journal")
        fed = {"idle": self._phase(pid, server, 0, 0), "active": self._phase(pid, server, *STICK)}
        check_equal(set(app.view().log), {STICK_LINE}, "log lines with the stick deflected")
        self.app.pad.set()
        self.s.stop()
        for phase in fed.values():
            check(phase["feed_threads"] == len(names), "%d writer threads named %s, not %d" % (
                phase["feed_threads"], FEED_THREAD, len(names)))
            if hasattr(ports[0], "rate"):
                phase["frames_per_second"] = [port.rate(phase["begin"], phase["end"], is_channels) for port in ports]
        return {"period": period_figures(ticks.periods(active["begin"], active["end"]), PERIOD),
                "span": summary(spans, 1e6), "ticks": count, "fed": fed}

    def serial_ticks(self):
        """fed_units with four simulated boards. None when the build has no simulated board."""
        sim = os.path.join(self.group.build, "board", "board-sim")
        elf = os.path.join(self.group.build, "firmware", "drevon-unit.elf")
        if not (os.path.exists(sim) and os.path.exists(elf)):
            return None
        boards = []
        try:
            for band in BANDS:
                boards.append(Board(sim, elf, band))
            return self.fed_units("ZANTRY_SERIAL_UNITS", boards)
        finally:
            for board in boards:
                board.stop()

    def crsf_ticks(self):
        """fed_units with four CRSF units, each port drained and its channel frames counted. A
        reason instead when the library has no CRSF units."""
        with open(os.path.join(self.group.bin, "ZantryLib.DLL"), "rb") as f:
            if CRSF_SETTING.encode() not in f.read():
                return {"skipped": "the library has no %s setting" % CRSF_SETTING}
        ports = []
        try:
            for _ in BANDS:
                ports.append(RadioLine(CrsfSplitter(), clock=now))
            return self.fed_units("ZANTRY_" + CRSF_SETTING, ports)
        finally:
            for port in ports:
                port.stop()

    def field(self):
        """As the deflected phase of ticks, with the stand-in's field view open and its poses
        journaled: the tick span the view leaves."""
        app, pid, server = self._launch(ZANTRY_FIELD="1")
        app.wait_field()
        active = self._phase(pid, server, *STICK)
        check(app.view().foreground_is_main(), "the dialog stayed in front with the field view open")
        self.app.pad.set()
        self.s.stop()
        ticks = Ticks(read_events(self.app.pad_journal.path), read_events(self.app.journal.path))
        spans, count = ticks.spans(active["begin"], active["end"], SENDS_PER_TICK)
        check(count > 0 and len(spans) >= 0.95 * count, "only %d of %d ticks sent to all four bands" % (len(spans), count))
        return {"span": summary(spans, 1e6), "cpu": active["cpu_pct"]}

    def cpu(self):
        """The load with no journal: stick centred with the controller's state held in memory (the
        program's own load), then centred and deflected with the state read from its file on
        every tick, as the virtual controller needs to be moved from outside."""
        app, pid, server = self._launch(ZANTRY_JOURNAL="", VPAD_JOURNAL="", VPAD_STATE_FILE="")
        idle = self._phase(pid, server, 0, 0)
        self.s.stop()
        app, pid, server = self._launch(ZANTRY_JOURNAL="", VPAD_JOURNAL="")
        idle_file = self._phase(pid, server, 0, 0)
        check_equal(app.view().log, [], "log lines with the stick centred")
        active = self._phase(pid, server, *STICK)
        check_equal(set(app.view().log), {STICK_LINE}, "log lines with the stick deflected")
        self.app.pad.set()
        self.s.stop()
        return {"idle": idle["cpu_pct"], "idle_state_file": idle_file["cpu_pct"], "active": active["cpu_pct"],
                "wineserver_idle": idle["wineserver_cpu_pct"], "wineserver_active": active["wineserver_cpu_pct"],
                "wineserver_idle_state_file": idle_file["wineserver_cpu_pct"]}

    def floor(self):
        """The bare calls of as many ticks, made by bench-floor against the same library and controller."""
        journal = self.s.file("zantry.log")
        pad_journal = self.s.file("vpad.log")
        pad = Pad(self.s.file("pad.txt"))
        pad.set(*STICK)
        count = max(10, int(round(self.args.seconds / PERIOD)))
        out = self.group.prefix.run([self.tool("bench-floor.exe"), str(count)], timeout=2 * count * PERIOD + 60,
                                ZANTRY_JOURNAL=windows_path(journal),
                                VPAD_JOURNAL=windows_path(pad_journal),
                                VPAD_STATE_FILE=windows_path(pad.path),
                                VPAD_COUNT="1", WINEDLLOVERRIDES="dinput8=n,b",
                                WINEPATH=windows_path(self.group.bin))
        check(out.returncode == 0, "bench-floor failed: %s" % out.stderr.decode(errors="replace"))
        ticks = Ticks(read_events(pad_journal), read_events(journal))
        spans, total = ticks.spans(float("-inf"), float("inf"), SENDS_PER_TICK)
        check(len(spans) == total == count, "bench-floor made %d full ticks of %d" % (len(spans), count))
        return summary(spans, 1e6)

    def unit(self, run):
        """bench-ticks and bench-listbox, one after the other, through run(argv)."""
        out = run([self.tool("bench-ticks.exe"), str(self.args.unit_ticks)])
        check(out.returncode == 0, "bench-ticks failed: %s" % out.stderr.decode(errors="replace"))
        figures = json.loads(out.stdout.decode().strip().splitlines()[-1])
        out = run([self.tool("bench-listbox.exe"), str(self.args.unit_ticks)])
        check(out.returncode == 0, "bench-listbox failed: %s" % out.stderr.decode(errors="replace"))
        figures["listbox"] = json.loads(out.stdout.decode().strip().splitlines()[-1])
        for phase in ("idle", "active"):
            tick, doubles = figures[phase]["tick"], figures[phase]["doubles"]
            check(tick["alloc_min"] == tick["alloc_max"] and doubles["alloc_min"] == doubles["alloc_max"],
                      "allocations vary from tick to tick: %r" % figures[phase])
            figures[phase]["program"] = tick["alloc_max"] - doubles["alloc_max"]
        return figures

    def allocations(self):
        """The unit-level programs on the group's X display."""
        return self.unit(lambda argv: self.group.prefix.run(argv, timeout=300))

    def null_driver(self):
        """The unit-level programs in a prefix of Wine's null graphics driver, with no display."""
        prefix = os.path.join(self.group.build, "bench-null-prefix")
        subprocess.run([os.path.join(SCRIPTS, "wine-prefix.sh"), prefix, self.group.arch, "null"],
                       stdin=subprocess.DEVNULL, capture_output=True, check=True, timeout=180)
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(wine_env(self.group.arch, prefix))
        self._stop_server(env)  # one left by a run that was cut off
        # Its wineserver and services outlive the call: no pipe of ours may reach them.
        subprocess.run([os.path.join(SCRIPTS, "wine-warm.sh")], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=90)
        try:
            return self.unit(lambda argv: subprocess.run(["wine"] + argv, env=env, stdin=subprocess.DEVNULL,
                                                         capture_output=True, timeout=300))
        finally:
            self._stop_server(env)

    @staticmethod
    def _stop_server(env):
        for how in ("-k", "-w"):
            subprocess.run(["wineserver", how], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=30)


def measure(arch, args, build_root, tree):
    with Group(os.path.join(build_root, arch), arch, "bench") as group:
        bench = Bench(group, args)
        startup = bench.measure("startup", bench.startup)
        run = bench.measure("ticks", bench.ticks)
        serial = bench.measure("serial", bench.serial_ticks)
        crsf = bench.measure("crsf", bench.crsf_ticks)
        field = bench.measure("field", bench.field)
        cpu = bench.measure("cpu", bench.cpu)
        floor = bench.measure("floor", bench.floor)
        allocations = bench.measure("unit", bench.allocations)
        null_driver = bench.null_driver()
    span = run.pop("span")
    ratio = {q: span[q] / floor[q] for q in ("p50", "p99")}
    added = {"p50": span["p50"] - floor["p50"]}
    return dict(run, arch=arch, tree=tree, startup=startup, cpu=cpu, serial=serial, crsf=crsf, field=field,
                span={"tick": span, "floor": floor, "ratio": ratio, "added": added}, allocations=allocations,
                null_driver=null_driver)


def machine():
    with open("/proc/cpuinfo") as f:
        model = next((line.split(":", 1)[1].strip() for line in f if line.startswith("model name")), "?")
    wine = subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    return {"date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
            "nproc": os.cpu_count(), "cpu": model, "wine": wine, "load_at_start": float(load)}


def _whole_tick(unit):
    """The deflected whole tick's p50 (µs), the naive list box's and their ratio; None before the
    naive program was measured."""
    tick = unit["active"]["tick"]["us_p50"]
    naive = unit.get("listbox", {}).get("us_p50")
    return tick, naive, tick / naive if naive else None


def _whole_tick_row(label, unit):
    if unit is None:
        return (label, "-", "≤ 2000, ≤ 0.5 × naive", None)
    tick, naive, ratio = _whole_tick(unit)
    if ratio is None:
        return (label, "%.0f / - / -" % tick, "≤ 2000, ≤ 0.5 × naive", None)
    return (label, "%.0f / %.0f / %.2f" % (tick, naive, ratio), "≤ 2000, ≤ 0.5 × naive",
            tick <= 2000 and ratio <= 0.5)


def _fed_rows(label, fed):
    """The rows of fed_units' figures; a dash in each without them, the reason when skipped."""
    rows = [("%s: tick span p50 / p99 (µs)" % label, "p99 ≤ 1000"),
            ("%s: period mean, jitter p99 (ms)" % label, ""),
            ("%s: writer threads' CPU, centred / deflected (%% of a core)" % label, "≤ 1"),
            ("%s: process / wineserver CPU, centred / deflected (%%)" % label, ""),
            ("%s: channel frames a second per port, min–max, centred / deflected" % label, "")]
    if not fed or "skipped" in fed:
        return [(text, "skipped: " + fed["skipped"] if fed and i == 0 else "-", target, None)
                for i, (text, target) in enumerate(rows)]
    span, period = fed["span"], fed["period"]
    figures = [("%.0f / %.0f" % (span["p50"], span["p99"]), span["p99"] <= 1000),
               ("%.2f, %.1f" % (period["mean"], period["jitter_p99"]), None)]
    if "fed" not in fed:  # results from before the CPU was measured
        return [(text, value, target, met) for (text, target), (value, met) in zip(rows, figures + [("-", None)] * 3)]
    idle, active = fed["fed"]["idle"], fed["fed"]["active"]
    figures += [
               ("%.2f / %.2f" % (idle["feed_cpu_pct"], active["feed_cpu_pct"]),
                idle["feed_cpu_pct"] <= 1 and active["feed_cpu_pct"] <= 1),
               ("%.2f / %.2f, %.2f / %.2f" % (idle["cpu_pct"], active["cpu_pct"], idle["wineserver_cpu_pct"],
                                              active["wineserver_cpu_pct"]), None),
               ("%.1f–%.1f / %.1f–%.1f" % (min(idle["frames_per_second"]), max(idle["frames_per_second"]),
                                           min(active["frames_per_second"]), max(active["frames_per_second"]))
                if "frames_per_second" in idle else "-", None)]
    return [(text, value, target, met) for (text, target), (value, met) in zip(rows, figures)]


# The table: (label, figure from one architecture's results, target text, whether it is met).
def _rows(r):
    period, centred, span, cpu = r["period"], r["period_centred"], r["span"], r["cpu"]
    alloc, start, serial, field = r["allocations"], r["startup"], r.get("serial"), r["field"]["span"]
    server_ratio = (cpu["wineserver_active"] / cpu["wineserver_idle"]
                    if cpu["wineserver_idle"] else None)
    return [
        ("tick period mean, stick deflected (ms)", "%.2f (%+.2f %%)" % (period["mean"], period["mean_error_pct"]),
         "100 ± 2 %", abs(period["mean_error_pct"]) <= 2),
        ("tick period p50 / p99 / max (ms)", "%.1f / %.1f / %.1f" % (period["p50"], period["p99"], period["max"]),
         "", None),
        ("tick jitter p99 (ms)", "%.1f" % period["jitter_p99"], "≤ 5", period["jitter_p99"] <= 5),
        ("stick centred: period mean / max, jitter p99 (ms)", "%.2f / %.1f, %.1f" % (
            centred["mean"], centred["max"], centred["jitter_p99"]), "", None),
        ("tick span p50 / p99 (µs)", "%.0f / %.0f" % (span["tick"]["p50"], span["tick"]["p99"]), "p99 ≤ 1000",
         span["tick"]["p99"] <= 1000),
        ("tick span, field view open, p50 / p99 (µs)", "%.0f / %.0f" % (field["p50"], field["p99"]), "p99 ≤ 1000",
         field["p99"] <= 1000),
    ] + _fed_rows("four serial units", serial) + _fed_rows("four CRSF units", r.get("crsf")) + [
        ("floor span p50 / p99 (µs)", "%.0f / %.0f" % (span["floor"]["p50"], span["floor"]["p99"]), "", None),
        ("span − floor, p50 (µs)", "%.0f" % span["added"]["p50"], "", None),
        ("span ÷ floor, p50 / p99", "%.2f / %.2f" % (span["ratio"]["p50"], span["ratio"]["p99"]), "≤ 2",
         span["ratio"]["p50"] <= 2 and span["ratio"]["p99"] <= 2),
        ("CPU, stick centred (% of a core)", "%.2f" % cpu["idle"], "≤ 0.5", cpu["idle"] <= 0.5),
        ("CPU, centred / deflected, state file (%)", "%.2f / %.2f" % (cpu["idle_state_file"], cpu["active"]),
         "deflected ≤ 1.5", cpu["active"] <= 1.5),
        ("wineserver CPU, centred / deflected (%), ratio",
         "%.2f / %.2f, %.1f" % (cpu["wineserver_idle"], cpu["wineserver_active"], server_ratio)
         if server_ratio is not None else "-", "ratio ≤ 2", server_ratio <= 2 if server_ratio is not None else None),
        ("wineserver CPU, centred, state file (%)",
         "%.2f" % cpu["wineserver_idle_state_file"] if cpu.get("wineserver_idle_state_file") is not None else "-",
         "", None),
        ("CPU, deflected, journals on (%)", "%.2f" % r["cpu_with_journals"], "", None),
        ("start-up median (min–max) (s)", "%.2f (%.2f–%.2f)" % (start["median"], start["min"], start["max"]),
         "≤ 1.5", start["median"] <= 1.5),
        ("start-up: launch to the first library call (s)", "%.2f" % start["to_first_library_call_median"], "", None),
        ("whole tick over the doubles, centred / deflected, p50 (µs)",
         "%.0f / %.0f" % (alloc["idle"]["tick"]["us_p50"], alloc["active"]["tick"]["us_p50"]), "", None),
        _whole_tick_row("whole tick, deflected / naive list box, p50 (µs), ratio: X display", alloc),
        _whole_tick_row("the same, null graphics driver", r.get("null_driver")),
        ("heap allocations per tick, centred / deflected",
         "%d / %d" % (alloc["idle"]["program"], alloc["active"]["program"]), "0 / ≤ 1",
         alloc["idle"]["program"] == 0 and alloc["active"]["program"] <= 1),
    ]


def table(results, markdown):
    archs = [r["arch"] + (" " + r["tree"] if r.get("tree") else "") for r in results["archs"]]
    rows = [_rows(r) for r in results["archs"]]
    lines = []
    header = ["figure"] + archs + ["target"]
    body = []
    for i, (label, _, target, _) in enumerate(rows[0]):
        cells = [label]
        for arch_rows in rows:
            _, value, _, met = arch_rows[i]
            cells.append(value + ("" if met is None else (" ✓" if met else " ✗")))
        cells.append(target)
        body.append(cells)
    if markdown:
        lines.append("| " + " | ".join(header) + " |")
        lines.append("|" + "---|" * len(header))
        lines.extend("| " + " | ".join(cells) + " |" for cells in body)
    else:
        widths = [max(len(row[c]) for row in [header] + body) for c in range(len(header))]
        for row in [header] + body:
            lines.append("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    m = results["machine"]
    lines.append("")
    lines.append("%s; %d × %s; %s; %s s per phase; load average %.2f at start" % (
        m["date"], m["nproc"], m["cpu"], m["wine"], results["seconds"], m["load_at_start"]))
    return "\n".join(lines)


def build(arch, tree=ROOT):
    subprocess.run(["bash", os.path.join(tree, "scripts", "build.sh"), arch, "bench"], cwd=tree, check=True)


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=60, help="length of each phase (default 60)")
    parser.add_argument("--arch", nargs="+", choices=("win32", "win64"), default=["win32", "win64"])
    parser.add_argument("--launches", type=int, default=5, help="timed launches for start-up (default 5)")
    parser.add_argument("--unit-ticks", type=int, default=1000, help="ticks per phase in bench-ticks")
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "bench", "results.json"))
    parser.add_argument("--build-root", default=os.path.join(ROOT, "build"))
    parser.add_argument("--no-build", action="store_true", help="use the builds as they are")
    parser.add_argument("--before", help="an older tree to measure beside this one, in the same run")
    parser.add_argument("--report", help="print the table of a results file instead of measuring")
    parser.add_argument("--markdown", action="store_true", help="the table as Markdown")
    return parser.parse_args(argv)


def main(argv):
    args = parse_args(argv)
    if args.report:
        with open(args.report) as f:
            print(table(json.load(f), args.markdown))
        return 0
    # A run that hangs or is stopped still takes its displays and servers down.
    trees = [("after", ROOT)]
    if args.before:
        trees.insert(0, ("before", os.path.abspath(args.before)))
    tear_down_on_signals(int(len(trees) * len(args.arch) * (8 * args.seconds + 10 * args.launches + 400)))
    results = {"machine": machine(), "seconds": args.seconds, "archs": []}
    for arch in args.arch:
        for name, tree in trees:
            if not args.no_build:
                build(arch, tree)
            print("=== %s%s" % (arch, " " + name if args.before else ""), flush=True)
            build_root = args.build_root if tree == ROOT else os.path.join(tree, "build")
            results["archs"].append(measure(arch, args, build_root, name if args.before else None))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)
    print(table(results, args.markdown))
    print("figures: %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
