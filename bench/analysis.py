"""Reading the two journals of one process and the figures drawn from them.

Both journals stamp each line with the steady clock in microseconds (under Wine the same as
Linux's CLOCK_MONOTONIC_RAW), so their events can be merged by time. A control tick starts with
the controller's Acquire; its state read is the GetDeviceState after it, and its sends are the
TxBoost and TxCommand lines before the next Acquire."""

import bisect
import math

from rig.journals import parse_journal_line

SENDS = ("TxBoost", "TxCommand")


def read_events(path):
    """(seconds, name) of every stamped line: "<microseconds> <name> ..."."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [(e["time"], e["entry"]) for e in map(parse_journal_line, f) if e]


def times_of(events, suffix):
    return [t for t, name in events if name.endswith(suffix)]


class Ticks:
    """The ticks found in a controller journal and a library journal of the same process."""

    def __init__(self, pad_events, tx_events):
        self.starts = times_of(pad_events, ".Acquire")
        self.reads = times_of(pad_events, ".GetDeviceState")
        self.sends = sorted(t for t, name in tx_events if name in SENDS)

    def _window(self, index):
        end = self.starts[index + 1] if index + 1 < len(self.starts) else math.inf
        return self.starts[index], end

    def periods(self, begin, end):
        """Seconds between the starts of successive ticks that both lie in [begin, end)."""
        inside = [t for t in self.starts if begin <= t < end]
        return [b - a for a, b in zip(inside, inside[1:])]

    def spans(self, begin, end, sends_per_tick):
        """Seconds from each state read to the tick's last send, for the ticks in [begin, end)
        that made exactly sends_per_tick sends; and how many ticks there were in all."""
        spans = []
        count = 0
        for index, start in enumerate(self.starts):
            if not begin <= start < end:
                continue
            count += 1
            low, high = self._window(index)
            read_at = bisect.bisect_left(self.reads, low)
            if read_at == len(self.reads) or self.reads[read_at] >= high:
                continue
            read = self.reads[read_at]
            first = bisect.bisect_left(self.sends, read)
            last = bisect.bisect_left(self.sends, high)
            if last - first == sends_per_tick:
                spans.append(self.sends[last - 1] - read)
        return spans, count


def percentile(values, fraction):
    """Nearest-rank percentile; None for no values."""
    if not values:
        return None
    ordered = sorted(values)
    rank = max(1, math.ceil(fraction * len(ordered)))
    return ordered[rank - 1]


def summary(values, scale=1.0):
    """count, mean, p50, p99 and max of values, multiplied by scale."""
    if not values:
        return {"count": 0}
    return {
        "count": len(values),
        "mean": scale * sum(values) / len(values),
        "p50": scale * percentile(values, 0.50),
        "p99": scale * percentile(values, 0.99),
        "max": scale * max(values),
    }


def period_figures(periods, nominal):
    """The period's summary in milliseconds, with its jitter (distance from nominal) at p99."""
    figures = summary(periods, 1e3)
    if periods:
        figures["jitter_p99"] = 1e3 * percentile([abs(p - nominal) for p in periods], 0.99)
        figures["mean_error_pct"] = 100.0 * (figures["mean"] / (1e3 * nominal) - 1.0)
    return figures
