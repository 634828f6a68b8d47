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


class Tick:
    def __init__(self, time, state):
        self.time = time
        self.state = state      # (x, y, b0, b1) as read
        self.sends = []         # (band, kind, value)


def _pad_events(path):
    """(time, state or None) per controller call: the state of a successful read, None otherwise."""
    for e in PadJournal(path).entries():
        state = None
        if e["entry"].endswith(".GetDeviceState") and e.get("result") == "0x00000000":
            pressed = set() if e["buttons"] == "-" else {int(b) for b in e["buttons"].split(",")}
            state = (int(e["lX"]), int(e["lY"]), int(0 in pressed), int(1 in pressed))
        yield e["time"], state


def cut_ticks(pad_journal_path, entries, since=0.0):
    """The ticks of a run whose state was read at time since or later, each the read and the sends
    that follow it before the controller's next call; and the sends that followed no read of their own."""
    events = [(t, 0, state) for t, state in _pad_events(pad_journal_path) if t >= since]
    # A send and a read in the same microsecond: the read came first.
    events += [(e["time"], 1, e) for e in entries if e["entry"].startswith("Tx")]
    events.sort(key=lambda ev: (ev[0], ev[1]))
    ticks, orphans, current = [], [], None
    for t, source, item in events:
        if source == 0:
            current = Tick(t, item) if item is not None else None
            if current:
                ticks.append(current)
        elif item["entry"] in ("TxBoost", "TxCommand"):
            send = (item["band"], "boost" if item["entry"] == "TxBoost" else "command",
                    int(item["on"] if item["entry"] == "TxBoost" else item["code"]))
            if current:
                current.sends.append(send)
            else:
                orphans.append((t, send))
        else:
            current = None  # a rescan's calls: no tick runs in the middle of one
    return ticks, orphans


class Ticks(list):
    """The sends tick by tick, each tick a list of (band, kind, value); starts: when each tick read
    the controller."""

    def __init__(self, ticks, starts):
        super().__init__(ticks)
        self.starts = starts


def sending_ticks(pad_journal, entries, since=0.0):
    """The ticks that read the controller at time since or later and sent something, as Ticks."""
    ticks, _ = cut_ticks(pad_journal.path, entries, since)
    sending = [t for t in ticks if t.sends]
    return Ticks([t.sends for t in sending], [t.time for t in sending])
