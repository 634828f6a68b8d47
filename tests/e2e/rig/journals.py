"""The journals of the stand-in library and the virtual controller, their clock, and the sends
cut into ticks."""

import os
import time


def now():
    """The journals' steady clock: Wine's QueryPerformanceCounter is this clock."""
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def parse_journal_line(line):
    """A stamped line of either journal ("<microseconds> <entry> key=value ... [-> result]") as a
    dict of its fields with time, entry, band and, for the controller's calls, result."""
    words = line.split()
    if len(words) < 2 or not words[0].isdigit():
        return None
    entry = dict(w.split("=", 1) for w in words[2:] if "=" in w)
    entry["time"] = int(words[0]) / 1e6
    entry["entry"] = words[1]
    if len(words) >= 4 and words[-2] == "->":
        entry["result"] = words[-1]
    band = entry.get("band", "-")
    entry["band"] = int(band) if band.isdigit() else None
    return entry


class Journal:
    """The stand-in library's journal: "<microseconds> <entry> key=value ..." per call."""

    def __init__(self, path):
        self.path = path
        self._entries = []
        self._offset = 0

    def entries(self):
        """Every entry so far; only what was appended since the last call is read and parsed."""
        if not os.path.exists(self.path):
            return []
        with open(self.path, "rb") as f:
            f.seek(self._offset)
            text = f.read()
        complete = text.rfind(b"\n") + 1  # a line being written is read next time
        self._offset += complete
        lines = text[:complete].decode("utf-8", errors="replace").splitlines()
        self._entries.extend(e for e in (parse_journal_line(line) for line in lines) if e)
        return list(self._entries)

    def calls(self, since=0):
        """The library calls from index since of entries() on."""
        return [e for e in self.entries()[since:] if e["entry"].startswith("Tx")]

    def mark(self):
        """An index for 'from now on'."""
        return len(self.entries())

    def sends(self, since=0):
        """Commands and boosts from index since on, as (time, band, kind, value)."""
        out = []
        for e in self.entries()[since:]:
            if e["entry"] == "TxBoost":
                out.append((e["time"], e["band"], "boost", int(e["on"])))
            elif e["entry"] == "TxCommand":
                out.append((e["time"], e["band"], "command", int(e["code"])))
        return out


class PadJournal:
    def __init__(self, path):
        self.path = path

    def lines(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return [line.strip() for line in f if line.strip()]

    def entries(self):
        return [e for e in (parse_journal_line(line) for line in self.lines()) if e]

    def count_calls(self, method):
        """How many calls of a device method ("<time> pad0.Acquire ...") the journal holds."""
        return sum(1 for e in self.entries() if e["entry"].endswith("." + method))


TICK_GAP = 0.05


def _split_ticks(sends):
    # The calls of one tick lie within a few milliseconds of each other; ticks are 100 ms apart.
    ticks = []
    for s in sends:
        if ticks and s[0] - ticks[-1][-1][0] < TICK_GAP:
            ticks[-1].append(s)
        else:
            ticks.append([s])
    return ticks


class Ticks(list):
    """The sends tick by tick, each tick a list of (band, kind, value); starts: when each tick began."""

    def __init__(self, ticks, starts):
        super().__init__(ticks)
        self.starts = starts


def group_ticks(sends):
    """The sends tick by tick, as Ticks."""
    ticks = _split_ticks(sends)
    return Ticks([[(band, kind, value) for _, band, kind, value in tick] for tick in ticks],
                 [tick[0][0] for tick in ticks])
