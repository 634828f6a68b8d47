"""What a control tick must send, worked out here from the input alone, and the judgement of the
ticks a run made (cut out of the two journals by rig.journals.cut_ticks)."""

from drive_codes import DEFLECTIONS, STOP
from rig.rules import plan

THRESHOLD = 500
# (left, right, forward, back) to a drive code; the combinations win over the single directions.
DIRECTIONS = sorted((((steering < 0, steering > 0, throttle > 0, throttle < 0), code)
                     for code, (throttle, steering) in DEFLECTIONS.items()), key=lambda item: -sum(item[0]))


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


def judge(ticks, bands_at):
    """Ticks whose sends are none of those allowed; bands_at(time) gives the band lists a tick at
    that time may serve (more than one while a change of the ticked rows is landing)."""
    wrong = []
    for tick in ticks:
        allowed = [expected_sends(tick.state, bands) for bands in bands_at(tick.time)]
        if tick.sends not in allowed:
            wrong.append((tick.time, tick.state, tick.sends, allowed))
    return wrong
