"""What a long run must leave as it found it: every transmitter handle opened is closed once and
never used after, no open runs out of units, and the process's objects, handles and memory do
not grow. Shared by the rescan storm and the soak."""

import os

from rig.view import BANDS

BAND_SLOTS = 4
# Heap pages the allocator may take on in a long run with no leak. A steady leak shows sooner as a
# rise at every reading, once the heap's free space is used up.
MEMORY_TOLERANCE = 32 * 1024
STEADY_RISES = 5
COUNTS = ("user_objects", "gdi_objects", "handles", "handles_in_table")
SAMPLES = 3


class HandleLedger:
    """The stand-in's journal replayed call by call against the set of handles open at that moment."""

    def __init__(self, entries, units):
        self.units = units
        self.opens = self.closes = self.uses = self.attempts = self.exhausted = 0
        self.faults = []
        self.open = {}
        for e in entries:
            if e["entry"].startswith("Tx"):
                self._replay(e)

    def _fault(self, e, what):
        self.faults.append("%.6f %s h=%s: %s" % (e["time"], e["entry"], e.get("h"), what))

    def _replay(self, e):
        kind, h = e["entry"], e.get("h")
        if kind == "TxOpen":
            self.attempts += 1
            if e["status"] == "0" and h != "0":
                if h in self.open:
                    self._fault(e, "handed out while open")
                self.open[h] = e["band"]
                self.opens += 1
            elif e["status"] == "16":
                self.exhausted += 1
        elif kind == "TxClose":
            if self.open.pop(h, None) is None:
                self._fault(e, "closed while not open")
            self.closes += 1
        else:
            if h not in self.open:
                self._fault(e, "used while not open")
            self.uses += 1

    def installed(self):
        """The bands of the handles open now."""
        return sorted(b for b in self.open.values() if b in BANDS)

    def check(self, closed):
        """Every fault found; closed: the program has ended, so nothing may be left open."""
        problems = list(self.faults[:5])
        # Each rescan opens four channels; a unit is missing only for channels beyond the units.
        expected_exhausted = self.attempts // BAND_SLOTS * max(0, BAND_SLOTS - self.units)
        if self.exhausted != expected_exhausted:
            problems.append("opens that found no unit left: %d, expected %d" % (self.exhausted, expected_exhausted))
        if closed and (self.open or self.opens != self.closes):
            problems.append("%d opens, %d closes, left open: %s" % (self.opens, self.closes, sorted(self.open)))
        return problems

    def summary(self):
        return {"opens": self.opens, "closes": self.closes, "uses": self.uses, "left_open": len(self.open),
                "no_unit_left": self.exhausted, "faults": len(self.faults)}


def journal_line(summary):
    """One line of a ledger's summary."""
    return ("journal: %(opens)d opens, %(closes)d closes, %(uses)d uses, %(left_open)d left open, "
            "%(no_unit_left)d opens with no unit left, %(faults)d faults" % summary)


def linux_figures(pid):
    """The Wine process as Linux sees it: resident and anonymous memory, open descriptors."""
    out = {}
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                key, value = line.split(":", 1)
                if key in ("VmRSS", "RssAnon"):
                    out[key.lower() + "_bytes"] = int(value.split()[0]) * 1024
        out["fds"] = len(os.listdir("/proc/%d/fd" % pid))
    except OSError:
        pass
    return out


def read_figures(app, pid):
    """The probe's figures for the program, with Linux's beside them; each count the least of
    SAMPLES readings, since the program holds some handles for a moment (its controller's journal
    is opened for each line) and a reading that falls inside one is no leak, while a leaked one
    stays in every reading."""
    samples = [app.figures() for _ in range(SAMPLES)]
    figures = samples[-1]
    figures.update({k: min(sample[k] for sample in samples) for k in COUNTS})
    figures.update(linux_figures(pid) if pid else {})
    return figures


def private_bytes(figures):
    # Wine leaves PrivateUsage at 0; its PagefileUsage is the process's private commit, as on Windows.
    return figures.get("private_bytes") or figures.get("pagefile_bytes", 0)


def growth_problems(readings):
    """Readings taken after a warm-up, at even steps of the run: counts that grew at all, private
    memory that grew past the tolerance or rose at each of the last readings."""
    baseline, final = readings[0], readings[-1]
    problems = ["%s grew from %d to %d" % (k, baseline[k], final[k]) for k in COUNTS if final[k] > baseline[k]]
    grown = private_bytes(final) - private_bytes(baseline)
    if grown > MEMORY_TOLERANCE:
        problems.append("private memory grew by %d bytes (tolerance %d)" % (grown, MEMORY_TOLERANCE))
    memory = [private_bytes(r) for r in readings[-STEADY_RISES - 1:]]
    if len(memory) > STEADY_RISES and all(b > a for a, b in zip(memory, memory[1:])):
        problems.append("private memory rose at each of the last %d readings: %r" % (STEADY_RISES, memory))
    return problems


def figures_row(label, figures):
    return "%-14s USER %4d  GDI %4d  handles %4d (table %4d)  private %9d  working set %9d  Linux RSS %9d  anon %9d" % (
        label, figures["user_objects"], figures["gdi_objects"], figures["handles"], figures["handles_in_table"],
        private_bytes(figures), figures.get("working_set_bytes", 0), figures.get("vmrss_bytes", 0),
        figures.get("rssanon_bytes", 0))
