"""What the program must do, as checks over the band rows, one tick's sends and whole journals."""

from rig.journals import parse_journal_line
from rig.view import BANDS


def expected_rows(installed):
    """The band rows as the program fills them: installed bands say so and start ticked."""
    return [("%d MHz" % b, "Installed" if b in installed else "Not Installed", b in installed) for b in BANDS]


def plan(bands, *steps):
    """What one tick sends: every step, in order, to each band in turn."""
    return [(band, kind, value) for band in bands for kind, value in steps]


def check_handles(calls, served):
    """Checks the stand-in's journal of a whole run against the rules for handles. Each set of four
    opens comes after every handle of the set before it is closed; a handle is closed exactly once,
    by the next rescan or the program's close, and nothing reaches it after its set's first close;
    no call names a handle that is not open; commands and boosts go only to the handle in the slot of
    a band of served[set] (the bands whose rows were ticked), a slot going to the last channel of its
    set whose record reported that band. Gives the handles opened, set by set."""
    __tracebackhide__ = True
    sets = []
    live = {}  # open handle -> its set's index
    for e in calls:
        kind, h = e["entry"], e.get("h")
        if kind == "TxOpen":
            if not sets or sets[-1]["opens"] == 4:
                assert not live, "a set opened while handles of the one before are open: %s" % sorted(live)
                sets.append({"opens": 0, "handles": [], "slots": {}, "closes": [], "last": None})
            current = sets[-1]
            current["opens"] += 1
            current["last"] = None
            if e["status"] == "0" and h != "0":
                live[h] = len(sets) - 1
                current["handles"].append(h)
                current["last"] = h
            continue
        assert h in live, "%s on handle %s, which is not open" % (kind, h)
        mine = sets[live[h]]
        if kind == "TxGetInfo":
            assert h == mine["last"], "TxGetInfo only right after the open that gave its handle"
            band = e["band"] if e["written"] in ("record", "band") else 0
            if band in BANDS:
                mine["slots"][band] = h
        elif kind == "TxClose":
            mine["closes"].append(h)
            del live[h]
        else:
            assert not mine["closes"], "%s on handle %s after its set began to close" % (kind, h)
            assert live[h] < len(served) and e["band"] in served[live[h]], (
                "%s to band %s, whose row is not ticked" % (kind, e["band"]))
            assert h == mine["slots"].get(e["band"]), "the handle in the slot of %s MHz" % e["band"]
    assert not live, "handles never closed: %s" % sorted(live)
    for i, one in enumerate(sets):
        assert one["closes"] == list(reversed(one["handles"])), "closes of set %d, last opened first" % i
    return [one["handles"] for one in sets]


def check_pad_objects(lines):
    """Walks the controller's journal: a rescan makes its DirectInput object only once the reader of
    the one before is released (Unacquire, then the device, then DirectInput), and opens at most one
    controller. Gives the objects still alive at the end, by name ("DirectInput", "pad0")."""
    __tracebackhide__ = True
    live, unacquired, created = [], set(), 0
    for e in filter(None, map(parse_journal_line, lines)):
        call, result = e["entry"], e.get("result")
        name, _, method = call.rpartition(".")
        if call == "DirectInput8Create":
            assert not live, "a reader made while the old one's %s are alive" % live
            created = 0
            if result == "0x00000000":
                live.append("DirectInput")
        elif method == "CreateDevice":
            created += 1
            assert created == 1, "CreateDevice calls of one reader"
            if result == "0x00000000":
                live.append("pad" + e["pad"])
        elif method == "Unacquire":
            unacquired.add(name)
        elif method == "Release" and result == "0":
            assert name in live, "%s released past zero" % name
            if name == "DirectInput":
                assert live == ["DirectInput"], "objects alive as DirectInput is released"
            else:
                assert name in unacquired, "%s released without Unacquire" % name
                unacquired.discard(name)
            live.remove(name)
    return live
