"""What a control tick must send, worked out here from the input alone, and the ticks a run made,
cut out of the two journals: each tick is the virtual controller's state read and the sends that
follow it before the controller's next call. Both journals are stamped by the same steady clock."""

from rig.journals import PadJournal
from rig.rules import plan

THRESHOLD = 500
STOP = 9
# (left, right, forward, back) to a drive code; the combinations win over the single directions.
DIRECTIONS = [((True, False, True, False), 4), ((False, True, True, False), 5), ((True, False, False, True), 6),
              ((False, True, False, True), 7), ((True, False, False, False), 2), ((False, True, False, False), 3),
              ((False, False, True, False), 0), ((False, False, False, True), 1)]


def steps(x, y, b0, b1):
    """The steps one served band receives for this input; None when the input is idle."""
    left, right, forward, back = x < -THRESHOLD, x > THRESHOLD, y < -THRESHOLD, y > THRESHOLD
    if not (left or right or forward or back or b0 or b1):
        return None
    if b1:
        return [("command", STOP)]
    out = [("boost", 1 if b0 else 0)]
    for (l, r, f, b), code in DIRECTIONS:
        if (left or not l) and (right or not r) and (forward or not f) and (back or not b):
            out.append(("command", code))
            break
    return out


def expected_sends(state, bands):
    """Every send of one tick: the steps to each band in turn, in band order."""
    wanted = steps(*state)
    return [] if wanted is None else plan(sorted(bands), *wanted)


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


def cut_ticks(pad_journal_path, entries):
    """The ticks of a run, and the sends that followed no state read of their own."""
    events = [(t, 0, state) for t, state in _pad_events(pad_journal_path)]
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


def judge(ticks, bands_at):
    """Ticks whose sends are none of those allowed; bands_at(time) gives the band lists a tick at
    that time may serve (more than one while a change of the ticked rows is landing)."""
    wrong = []
    for tick in ticks:
        allowed = [expected_sends(tick.state, bands) for bands in bands_at(tick.time)]
        if tick.sends not in allowed:
            wrong.append((tick.time, tick.state, tick.sends, allowed))
    return wrong
