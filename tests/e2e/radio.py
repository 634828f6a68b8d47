"""CRSF and SBUS units end to end: the released program under Wine, our library set to a CRSF unit
on COM5 (27 MHz, model 3) and an SBUS unit on COM6 (35 MHz) alone, each port a link in the prefix to
a pty whose other end decodes every frame (tests/support/radio_line.py). Each stick direction, boost
and stop reach both as the channel values the radio reads, every frame's CRC and SBUS's flags and
end byte are right, the frames keep their rate with the stick centred, a stick released right
after a tick is neutral on the wire within RELEASE_S, and closing the program sends neutral for a
short while, then nothing. The line each pty holds is read back with termios."""

import termios
import time

import pytest
from drive_codes import STOP, code_for
from radio_frames import CrsfSplitter, SbusSplitter
from radio_line import RadioLine
from radio_mapping import DEFAULT_MAP, NEUTRAL, channels, expected, model_select, reads

from rig.checks import wait_until
from rig.rules import expected_rows

PORTS = {"crsf": ("COM5", 27), "sbus": ("COM6", 35)}
MODEL_ID = 3
PERIOD_S = {"crsf": 1 / 50, "sbus": 0.014}
HOLD_S = 0.150
RELEASE_S = 0.25  # from the stick's release to neutral on the wire, at worst
# From a change of the stick to the wire: a tick, the writer and a frame on a quiet machine; this
# bound holds on a loaded two-core one.
REACH_S = 3.0
GAP_SLACK_S = 0.03  # beyond a period, the longest gap between frames under Wine on a loaded machine
TAIL_S = (0.08, 0.2)  # how long the close's neutral goes on, at least and at most
# Stick (x, y) and buttons (boost, stop) -> the drive code and boost the tick sends.
STICK = [
    ("forward", 0, -1000, 0, 0), ("back", 0, 1000, 0, 0), ("left", -1000, 0, 0, 0), ("right", 1000, 0, 0, 0),
    ("forward left", -1000, -1000, 0, 0), ("forward right", 1000, -1000, 0, 0), ("back left", -1000, 1000, 0, 0),
    ("back right", 1000, 1000, 0, 0), ("forward with boost", 0, -1000, 1, 0), ("back right with boost", 1000, 1000, 1, 0),
    ("stop", 0, -1000, 0, 1),
]


def sign(n):
    return (n > 0) - (n < 0)


def code_of(x, y, stop):
    return STOP if stop else code_for(-sign(y), sign(x))


@pytest.fixture
def lines(group, case):
    """A decoding pty behind each port, by kind; closed when the test ends."""
    started = {"crsf": RadioLine(CrsfSplitter()), "sbus": RadioLine(SbusSplitter())}
    try:
        for kind, line in started.items():
            group.prefix.link_port(PORTS[kind][0], line.pty)
        yield started
    finally:
        case.stop()
        for line in started.values():
            line.stop()


@pytest.fixture
def radio_app(drevon, lines):
    """Drevon with the library set to the two radio units alone."""
    port, band = PORTS["crsf"]
    sbus_port, sbus_band = PORTS["sbus"]
    return drevon(zantry={"ZANTRY_UNITS": "none", "ZANTRY_CRSF_UNITS": f"{port}:{band}:{MODEL_ID}",
                          "ZANTRY_SBUS_UNITS": f"{sbus_port}:{sbus_band}"})


def check_frames(lines):
    __tracebackhide__ = True
    for kind, line in lines.items():
        assert line.since(), f"{kind}: frames came"
        assert not line.splitter.bad, f"{kind}: frames refused (CRC, length, end byte) {line.splitter.bad[:3]}"
    assert all(frame.flags == 0 for _, frame in lines["sbus"].since()), "SBUS: no frame lost or failsafe flag"


def test_the_stick_reaches_both_radios(radio_app, lines):
    app = radio_app
    assert app.view().rows == expected_rows({27, 35}), "rows with the two radio units"
    assert lines["crsf"].line() == (8, "N", 1, termios.B115200), "CRSF: 8N1 at 115200 on the pty"
    # Wine hands SBUS's 100000 to the pty as a custom divisor, which a pty ignores, and a Linux pty
    # drops parity whoever sets it: its two stop bits are what the pty shows of 8E2.
    assert lines["sbus"].line()[:3] == (8, "N", 2), "SBUS: two stop bits on the pty"
    opened = {e["entry"]: e for e in app.journal.entries() if e.get("event") == "opened"}
    assert (opened["crsf"]["baud"], opened["crsf"]["format"]) == ("115200", "8N1"), "CRSF's line asked"
    assert (opened["sbus"]["baud"], opened["sbus"]["format"]) == ("100000", "8E2"), "SBUS's line asked"
    first = lines["crsf"].wait(lambda frame: True, timeout=REACH_S)
    assert first and model_select(first[1]) and first[1].model_id() == MODEL_ID, "CRSF: the model select first"

    for name, x, y, boost, stop in STICK:
        want = expected(DEFAULT_MAP, code_of(x, y, stop), boost)
        marks = {kind: line.mark() for kind, line in lines.items()}
        app.pad.set(x, y, boost, stop)
        for kind, line in lines.items():
            reached = line.wait(lambda frame: reads(frame, want), after=marks[kind], timeout=REACH_S)
            last = [frame.widths_us() for _, frame in line.since(marks[kind]) if channels(frame)][-1:]
            assert reached, f"{name} on {kind}: no frame of {want} within {REACH_S:.0f} s, the last {last}"
    app.pad.set()
    check_frames(lines)


def test_the_feed_keeps_its_rate_and_ends_in_neutral_after_the_release(radio_app, lines):
    app = radio_app
    time.sleep(0.5)
    marks = {kind: line.mark() for kind, line in lines.items()}
    time.sleep(1.0)
    for kind, line in lines.items():
        times = [came for came, frame in line.since(marks[kind]) if channels(frame)]
        gaps = [b - a for a, b in zip(times, times[1:])]
        period = (times[-1] - times[0]) / len(gaps)
        print(f"{kind}: a frame every {period * 1000:.1f} ms, the longest gap {max(gaps) * 1000:.1f} ms")
        assert abs(period - PERIOD_S[kind]) < 0.05 * PERIOD_S[kind], f"{kind}: a frame every {period * 1000:.1f} ms"
        assert max(gaps) < PERIOD_S[kind] + GAP_SLACK_S, f"{kind}: a gap of {max(gaps) * 1000:.1f} ms"
        assert all(reads(frame, NEUTRAL) for _, frame in line.since(marks[kind]) if channels(frame)), (
            f"{kind}: neutral with the stick centred")

    # Released right after a tick's command, the worst moment: the program sends nothing more, and
    # the library's feed ends the movement after its hold.
    app.pad.set(-1000, 0)
    left = expected(DEFAULT_MAP, code_for(0, -1), 0)
    for kind, line in lines.items():
        assert line.wait(lambda frame: reads(frame, left), timeout=REACH_S), f"{kind}: left"
    sent = len(app.journal.sends())
    wait_until(lambda: len(app.journal.sends()) > sent and app.journal.sends()[-1][2] == "command", 2,
               "the next tick's command")
    marks = {kind: line.mark() for kind, line in lines.items()}
    app.pad.set()
    released = time.monotonic()
    for kind, line in lines.items():
        neutral = line.wait(lambda frame: reads(frame, NEUTRAL), after=marks[kind], timeout=1.0)
        assert neutral, f"{kind}: neutral after the release"
        took = neutral[0] - released
        print(f"{kind}: neutral {took * 1000:.0f} ms after the release")
        assert HOLD_S - 0.05 <= took < RELEASE_S, f"{kind}: neutral {took * 1000:.0f} ms after the release"
    check_frames(lines)


def test_closing_sends_neutral_then_nothing(radio_app, lines):
    app = radio_app
    app.pad.set(1000, -1000, 1, 0)
    want = expected(DEFAULT_MAP, code_for(1, 1), 1)
    for kind, line in lines.items():
        assert line.wait(lambda frame: reads(frame, want), timeout=REACH_S), f"{kind}: forward right, boosted"
    marks = {kind: line.mark() for kind, line in lines.items()}
    app.key("Escape")
    app.wait_exit()
    time.sleep(0.5)
    for kind, line in lines.items():
        after = [(came, frame) for came, frame in line.since(marks[kind]) if channels(frame)]
        first = next((i for i, (_, frame) in enumerate(after) if reads(frame, NEUTRAL)), None)
        assert first is not None, f"{kind}: neutral after the close"
        tail = after[first:]
        assert all(reads(frame, NEUTRAL) for _, frame in tail), f"{kind}: nothing but neutral once it came"
        lasted = tail[-1][0] - tail[0][0]
        print(f"{kind}: neutral for {lasted * 1000:.0f} ms after the close, {len(tail)} frames")
        assert TAIL_S[0] <= lasted <= TAIL_S[1], f"{kind}: neutral for {lasted * 1000:.0f} ms, then silence"
        assert time.monotonic() - tail[-1][0] > 0.4, f"{kind}: silence after the close's neutral"
    sent = [e for e in app.journal.entries() if e["entry"] in ("crsf", "sbus") and e.get("event") == "sent"]
    assert {e["entry"]: e["drive"] for e in sent} == {"crsf": "neutral", "sbus": "neutral"}, (
        "the journal's last frame to each port is neutral")
    check_frames(lines)
