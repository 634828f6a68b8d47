"""The library's CRSF and SBUS units through the five entries (host build), each port a pty whose
other end decodes every frame: opens in order with the line each protocol wants, the model select
and its resend until the module's link statistics, every command and boost as channel values, the
feed's rate and gaps, neutral after the hold, neutral then silence after the close, and a port that
vanishes and comes back. The tests run in order on one set of units, as a program's session does.
    pytest-3 -p no:cacheprovider radio_unit_test.py --library LIBZANTRYLIB --work-dir WORK_DIR"""

import os
import termios
import time

import pytest
from drive_codes import DEFLECTIONS, STOP
from radio_frames import CrsfSplitter, SbusSplitter, crc8
from radio_line import RadioLine
from radio_mapping import DEFAULT_MAP, NEUTRAL, channels, expected, model_select, reads
from zantry_library import Library

OK, NO_UNIT, BAD_HANDLE, PORT_FAILED, UNIT_LOST = 0, 16, 18, 25, 27
HOLD_S = 0.150
PERIOD_S = {"crsf": 1 / 50, "sbus": 0.014}  # 50 Hz; 70 Hz is a frame every 14 whole milliseconds
SLACK_S = 0.05  # a thread's wake-up on a loaded machine under the sanitizers
MODEL_ID = 3
RECOVER_S = 2.0

# CRSF as it comes; SBUS with a mapping of its own, set below.
MAPS = {
    "crsf": DEFAULT_MAP,
    "sbus": {"steering": (988, 1500, 2012, True), "throttle": (1000, 1500, 2000, False), "levels": (25, 75),
             "channels": (3, 16)},
}
SBUS_SETTINGS = {"ZANTRY_SBUS_STEERING": "988,1500,2012", "ZANTRY_SBUS_REVERSE": "steering",
                 "ZANTRY_SBUS_THROTTLE": "1000,1500,2000", "ZANTRY_SBUS_LEVELS": "25,75",
                 "ZANTRY_SBUS_CHANNELS": "3,16"}


def link_statistics(rssi, lq, snr, down_rssi, down_lq):
    """A module's link statistics frame, under the radio's address as ExpressLRS sends it."""
    body = bytes([0x14, rssi, 0, lq, snr & 0xFF, 0, 4, 2, down_rssi, down_lq, 5])
    return bytes([0xEA, len(body) + 1]) + body + bytes([crc8(body)])


class Units:
    """A CRSF unit (behind a link, as a USB adapter's name), a CRSF unit on a missing port and an
    SBUS unit with a mapping of its own; the handles of the two that open."""

    def __init__(self, library, work):
        self.crsf = RadioLine(CrsfSplitter())
        self.sbus = RadioLine(SbusSplitter())
        self.crsf_port = os.path.join(work, "radio_unit_test.crsf27")
        self.plug(self.crsf)
        self.journal = os.path.join(work, "radio_unit_test.journal")
        os.environ.update({"ZANTRY_UNITS": "none", "ZANTRY_JOURNAL": self.journal,
                           "ZANTRY_CRSF_UNITS": f"{self.crsf_port}:27:{MODEL_ID},/dev/no-such-radio:35",
                           "ZANTRY_SBUS_UNITS": f"{self.sbus.pty}:45", **SBUS_SETTINGS})
        self.lib = Library(library)
        self.handles = {}
        self.opened_at = None

    def plug(self, line):
        if os.path.lexists(self.crsf_port):
            os.remove(self.crsf_port)
        os.symlink(line.pty, self.crsf_port)

    def lines(self):
        return (("crsf", self.crsf), ("sbus", self.sbus))

    def journal_lines(self):
        with open(self.journal) as file:
            return file.read().splitlines()

    def drive(self, code, boost, seconds):
        """As the program's tick does: boost then the command to both units every 100 ms; when the
        last command returned."""
        __tracebackhide__ = True
        deadline = time.monotonic() + seconds
        while True:
            for kind, handle in self.handles.items():
                assert self.lib.boost(handle, boost)[0] == OK, f"{kind}: boost"
                assert self.lib.command(handle, code)[0] == OK, f"{kind}: command {code}"
            last = time.monotonic()
            if last >= deadline:
                return last
            time.sleep(0.1)


@pytest.fixture(scope="module")
def units(request):
    work, library = request.config.getoption("--work-dir"), request.config.getoption("--library")
    if not work or not library:
        pytest.fail("the radio units' tests need --library and --work-dir")
    units = Units(library, work)
    try:
        yield units
    finally:
        for _, line in units.lines():
            line.stop()


def test_opens_in_order_with_each_protocols_line(units):
    lib = units.lib
    units.opened_at = time.monotonic()
    got = [lib.open() for _ in range(4)]
    assert [status for status, _ in got] == [OK, PORT_FAILED, OK, NO_UNIT], f"opens {got}"
    assert got[1][1] == 0 and got[3][1] == 0, "refused opens write handle 0"
    units.handles = {"crsf": got[0][1], "sbus": got[2][1]}
    assert got[0][1] >= 0x50000001 and got[2][1] >= 0x60000001, "each kind's handles apart"
    for kind, band, place in (("crsf", 27, 0), ("sbus", 45, 2)):
        status, record = lib.info(units.handles[kind])
        name = f"{kind.upper()} TX-{band}".encode() + b"\0"
        assert status == OK and record[164] == band, f"{kind}: band {record[164]}"
        assert record[8:8 + len(name)] == name, f"{kind}: model name {record[8:8 + len(name)]}"
        assert int.from_bytes(record[4:8], "little") == 0x5A540000 + place, f"{kind}: serial number"
    assert units.crsf.line() == (8, "N", 1, termios.B115200), "CRSF: 8N1 at 115200"
    # A Linux pty drops parity whoever sets it, and keeps its own speed for one termios has no name
    # for: the two stop bits are what it shows of SBUS's line, and the journal tells the rest.
    assert units.sbus.line()[:3] == (8, "N", 2), "SBUS: two stop bits"
    journal = units.journal_lines()
    for text in (f"crsf port={units.crsf_port} event=opened baud=115200 format=8N1 taken_baud=115200 "
                 "taken_format=8N1",
                 "crsf port=/dev/no-such-radio event=open_failed reason=missing",
                 f"sbus port={units.sbus.pty} event=opened baud=100000 format=8E2 taken_baud=38400 taken_format=8N2",
                 f"sbus port={units.sbus.pty} event=line_not_taken taken_baud=38400 taken_format=8N2"):
        assert any(line.endswith(text) for line in journal), f"no '{text}' in the journal"


def test_the_model_select_is_resent_until_the_module_answers(units):
    crsf = units.crsf
    first = crsf.wait(lambda frame: True, timeout=0.5)
    assert first and model_select(first[1]) and first[1].model_id() == MODEL_ID, "the model select comes first"
    time.sleep(max(0.0, units.opened_at + 2.3 - time.monotonic()))
    selects = [came for came, frame in crsf.since() if model_select(frame)]
    gaps = [b - a for a, b in zip(selects, selects[1:])]
    assert len(selects) == 3 and all(0.9 <= gap <= 1.1 + SLACK_S for gap in gaps), (
        f"model selects a second apart until answered: gaps {gaps}")
    crsf.write(link_statistics(rssi=50, lq=100, snr=9, down_rssi=70, down_lq=98))
    deadline = time.monotonic() + 1.0
    while time.monotonic() < deadline and not any("event=link" in line for line in units.journal_lines()):
        time.sleep(0.02)
    answered = crsf.mark()
    assert any(line.endswith(f"crsf port={units.crsf_port} event=link rssi_dbm=-50 lq=100 snr_db=9 "
                             "down_rssi_dbm=-70 down_lq=98") for line in units.journal_lines()), "link journalled"
    time.sleep(1.5)
    assert not any(model_select(frame) for _, frame in crsf.since(answered)), "no model select once answered"


def test_every_command_and_boost_reads_on_the_radio(units):
    wrong = []
    for code in list(DEFLECTIONS) + [STOP]:
        for boost in (0, 1):
            marks = {kind: line.mark() for kind, line in units.lines()}
            for handle in units.handles.values():
                units.lib.boost(handle, boost)
                units.lib.command(handle, code)
            for kind, line in units.lines():
                want = expected(MAPS[kind], code, boost)
                if not line.wait(lambda frame: reads(frame, want), after=marks[kind], timeout=0.3):
                    got = [frame.widths_us() for _, frame in line.since(marks[kind]) if channels(frame)][-1:]
                    wrong.append(f"{kind} code {code} boost {boost}: want {want}, got {got}")
    assert not wrong, "\n".join(wrong)
    for kind, line in units.lines():
        assert not line.splitter.bad, f"{kind}: frames refused {line.splitter.bad[:3]}"
    assert all(frame.flags == 0 for _, frame in units.sbus.since()), "SBUS: no frame lost or failsafe flag"


def test_the_feed_keeps_its_rate_with_the_stick_centred(units):
    time.sleep(HOLD_S + 0.1)
    marks = {kind: line.mark() for kind, line in units.lines()}
    time.sleep(1.0)
    for kind, line in units.lines():
        frames = [(came, frame) for came, frame in line.since(marks[kind]) if channels(frame)]
        times = [came for came, _ in frames]
        gaps = [b - a for a, b in zip(times, times[1:])]
        period = (times[-1] - times[0]) / len(gaps)
        assert abs(period - PERIOD_S[kind]) < 0.1 * PERIOD_S[kind], f"{kind}: a frame every {period * 1000:.1f} ms"
        assert max(gaps) < PERIOD_S[kind] + SLACK_S, f"{kind}: a gap of {max(gaps) * 1000:.1f} ms"
        assert all(reads(frame, NEUTRAL) for _, frame in frames), f"{kind}: neutral while centred"


def test_a_released_stick_is_neutral_after_the_hold(units):
    marks = {kind: line.mark() for kind, line in units.lines()}
    last = units.drive(5, 1, 0.5)
    held = {kind: line.mark() for kind, line in units.lines()}
    for kind, line in units.lines():
        driven = line.wait(lambda frame: reads(frame, expected(MAPS[kind], 5, 1)), after=marks[kind])
        assert driven, f"{kind}: forward right, boosted"
        neutral = line.wait(lambda frame: reads(frame, NEUTRAL), after=held[kind], timeout=1.0)
        assert neutral, f"{kind}: neutral after the hold"
        quiet = neutral[0] - last
        assert HOLD_S <= quiet <= HOLD_S + PERIOD_S[kind] + SLACK_S, f"{kind}: neutral {quiet * 1000:.0f} ms after"
    time.sleep(0.3)
    for kind, line in units.lines():
        after = [frame for came, frame in line.since(marks[kind]) if came > last + HOLD_S + SLACK_S]
        assert len(after) > 10 and all(reads(frame, NEUTRAL) for frame in after if channels(frame)), (
            f"{kind}: the feed goes on with neutral")


def test_close_sends_neutral_then_the_line_falls_silent(units):
    lib, sbus, handle = units.lib, units.sbus, units.handles.pop("sbus")
    lib.boost(handle, 1)
    lib.command(handle, 6)
    assert sbus.wait(lambda frame: reads(frame, expected(MAPS["sbus"], 6, 1)), after=sbus.mark()), "back left, boosted"
    mark = sbus.mark()
    closed = time.monotonic()
    assert lib.close(handle) == OK, "close"
    returned = time.monotonic()
    time.sleep(0.6)
    after = sbus.since(mark)
    assert after and all(reads(frame, NEUTRAL) for _, frame in after), "only neutral after the close"
    assert after[0][0] - closed < SLACK_S, "neutral at once"
    tail = after[-1][0] - closed
    assert 0.08 <= tail <= 0.1 + SLACK_S, f"neutral for {tail * 1000:.0f} ms, then silence"
    # A program that exits once its close returns still leaves the whole tail on the line.
    assert after[-1][0] <= returned + 0.005, f"the close returned {(after[-1][0] - returned) * 1000:.0f} ms early"
    assert lib.command(handle, 0)[0] == BAD_HANDLE, "a closed handle is refused"


def test_a_port_that_vanishes_fails_the_calls_then_comes_back_with_no_rescan(units):
    lib, handle = units.lib, units.handles["crsf"]
    units.crsf.stop()
    os.remove(units.crsf_port)
    statuses = []
    for _ in range(50):
        statuses.append(lib.command(handle, 1)[0])
        if statuses[-1] == UNIT_LOST:
            break
        time.sleep(0.02)
    assert statuses[-1] == UNIT_LOST, f"calls fail once the port is gone: {statuses}"
    units.crsf = RadioLine(CrsfSplitter())
    units.plug(units.crsf)
    plugged = time.monotonic()
    while time.monotonic() - plugged < RECOVER_S and lib.command(handle, 0)[0] != OK:
        time.sleep(0.02)
    back = time.monotonic() - plugged
    assert back < RECOVER_S, "commands taken again with no rescan"
    print(f"commands taken again {back * 1000:.0f} ms after the port came back")
    assert units.crsf.wait(lambda frame: reads(frame, expected(MAPS["crsf"], 0, 1))), "forward on the port that came back"
    first = [frame for _, frame in units.crsf.since() if channels(frame)][0]
    assert reads(first, NEUTRAL), "the feed starts again from neutral"
    assert any(model_select(frame) for _, frame in units.crsf.since()), "and with the model select"
    journal = units.journal_lines()
    assert any(f"crsf port={units.crsf_port} event=write_failed" in line for line in journal), "the loss journalled"
    assert any(line.endswith(f"crsf port={units.crsf_port} event=recovered") for line in journal), "recovery too"
    assert lib.close(handle) == OK, "close"
