"""The library's serial units against simulated boards, through the five entries (host build):
opens that succeed or refuse, the board's serial number and the settings' band in the record,
commands on the PPM pins, silence giving neutral within the release time while the feed keeps the
board's LED lit, close giving neutral and ending the feed, a board that is unplugged or stops
reading, and calls that never wait on a port. The tests run in order on one set of units, as a
program's session does.
    pytest-3 -p no:cacheprovider serial_unit_test.py --library LIBZANTRYLIB --board-sim BOARD_SIM
             --elf FIRMWARE_ELF --work-dir WORK_DIR"""

import os
import pty
import threading
import time
import tty

import pytest
from board_sim import CONFIG, CONFIG_ANSWER, HELLO, HELLO_ANSWER, PROTOCOL_VERSION, Board, frame
from fake_board import FakeBoard
from zantry_library import Library

OK, NO_UNIT, BAD_HANDLE, PORT_FAILED, NO_ANSWER, UNIT_LOST = 0, 16, 18, 25, 26, 27
NEUTRAL_WIDTHS = [1500] * 8
CALL_LIMIT_S = 0.010  # what any entry may take while a board is gone or stuck
HOLD_S = 0.150  # the library's feed holds a command this long after it came
RELEASE_S = 0.250  # from the last command to neutral on the pin, at most
GREET_S = 0.5  # the library's wait for a board's greeting after a port's first open
ANSWER_S = 0.3  # its wait for a board on a port already open
WRITE_S = 0.5  # the longest a write may take: the stuck board's greeting waits for its last
RECOVER_S = 2.0  # a board plugged in again obeys this soon, with no rescan
RESTART_S = 0.5  # a board that restarts obeys again this soon after its reset, with no rescan
GONE_S = 0.5  # a board that stops dead, its port left, has its unit lost this soon
SPARE_S = 0.3  # beyond the greeting itself: a board's start in the simulator, the calls


def drive(steering, throttle):
    return [steering, throttle] + [1500] * 6


class StuckBoard(FakeBoard):
    """Answers the greeting and the settings, then never reads again, with the port's buffer full."""

    def __init__(self):
        self.answered = threading.Event()
        super().__init__()

    def answer(self, kind, seq, payload):
        if kind == HELLO:
            return frame(HELLO_ANSWER, seq, bytes([PROTOCOL_VERSION, 7, 0, 0, 0]))
        if kind != CONFIG:
            return b""
        self.send(frame(CONFIG_ANSWER, seq, bytes([0])))
        self.answered.set()
        self._fill()
        return None  # and reads nothing more

    def _fill(self):
        """Keeps the port's buffer towards the board full, as a board that stopped reading long ago
        would: the pty makes room behind a refused write, which the feed's few frames a second
        would otherwise find."""
        fd = os.open(self.name, os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
        while True:
            try:
                os.write(fd, bytes(4096))
            except BlockingIOError:
                time.sleep(0.001)


def keep_driving(lib, handle, code, seconds, boost=None):
    """As the program's tick does: a command every 100 ms, after its boost if given. Gives the
    slowest call and when the last command returned."""
    __tracebackhide__ = True
    slowest, last = 0.0, 0.0
    deadline = time.monotonic() + seconds
    while True:
        if boost is not None:
            lib.boost(handle, boost)
        status, took = lib.command(handle, code)
        last = time.monotonic()
        assert status == OK, f"command {code} status {status}"
        slowest = max(slowest, took)
        if last >= deadline:
            return slowest, last
        time.sleep(0.1)


class Units:
    """The library set to two boards, a missing port, two silent ports and a stuck board; the handles
    its opens gave, by band."""

    def __init__(self, lib_path, sim, elf, work):
        self.sim, self.elf = sim, elf
        self.board_a = Board(sim, elf, 0xA1A1A1A1)
        self.board_b = Board(sim, elf, 0xB2B2B2B2)
        # The boards' ports are links, as a USB serial device's name that comes back after a replug;
        # removed with the board, so the pty's name, which another program may get next, is not tried.
        self.port_a = os.path.join(work, "serial_unit_test.port27")
        self.port_b = os.path.join(work, "serial_unit_test.port57")
        self.plug(self.port_a, self.board_a)
        self.plug(self.port_b, self.board_b)
        self.silent_master, silent_slave = pty.openpty()
        tty.setraw(silent_slave)
        self.silent_master2, silent_slave2 = pty.openpty()
        tty.setraw(silent_slave2)
        self.stuck = StuckBoard()
        self.journal = os.path.join(work, "serial_unit_test.journal")
        os.environ.update({
            "ZANTRY_UNITS": "35",
            "ZANTRY_SERIAL_UNITS": ",".join([f"{self.port_a}:27", "/dev/no-such-port:35",
                                             f"{os.ttyname(silent_slave)}:45", f"{self.port_b}:57",
                                             f"{self.stuck.name}:45", f"{os.ttyname(silent_slave2)}:57"]),
            "ZANTRY_SERIAL_GREET_MS": str(int(GREET_S * 1000)),
            "ZANTRY_JOURNAL": self.journal,
        })
        self.lib = Library(lib_path)
        self.opened = {}

    def handles(self):
        if not self.opened:
            pytest.fail("no handles: the opens failed")
        return self.opened

    @staticmethod
    def plug(port, board):
        if os.path.lexists(port):
            os.remove(port)
        os.symlink(board.pty, port)

    def stop(self):
        self.board_a.stop()
        self.board_b.stop()


@pytest.fixture(scope="module")
def units(request, board_files):
    work = request.config.getoption("--work-dir")
    library = request.config.getoption("--library")
    if not work or not library:
        pytest.fail("the serial units' tests need --library and --work-dir")
    units = Units(library, *board_files, work)
    try:
        yield units
    finally:
        units.stop()


def test_opens_in_order_and_refuse_what_does_not_answer(units):
    lib = units.lib
    started = time.monotonic()
    got = [lib.open() for _ in range(8)]
    took = time.monotonic() - started
    statuses = [s for s, _ in got]
    assert statuses == [OK, OK, PORT_FAILED, NO_ANSWER, OK, OK, NO_ANSWER, NO_UNIT], f"open statuses {statuses}"
    assert [h for s, h in got if s != OK] == [0, 0, 0, 0], "refused opens write handle 0"
    assert took < GREET_S + SPARE_S, f"the opens with two silent ports took {took:.2f} s, one greeting is {GREET_S} s"
    handles = {band: handle for (_, handle), band in zip([got[1], got[4], got[5]], [27, 57, 45])}
    # Numbered by their place among all units, as the simulated ones are.
    for band, serial in [(27, 0x5A540001), (57, 0x5A540004), (45, 0x5A540005)]:
        status, record = lib.info(handles[band])
        assert status == OK and record[164] == band, f"band {band} reported: {status} {record[164]}"
        assert int.from_bytes(record[4:8], "little") == serial, f"band {band}: the unit's serial number"
        name = f"Serial TX-{band}".encode() + b"\0"
        assert record[8:8 + len(name)] == name, f"model name {record[8:8 + len(name)]}"
    units.opened = handles


def test_commands_reach_the_right_pins(units):
    lib, handles, board_a, board_b = units.lib, units.handles(), units.board_a, units.board_b
    lib.boost(handles[27], 1)
    mark_a, mark_b = board_a.mark()[0], board_b.mark()[0]
    threading.Thread(target=keep_driving, args=(lib, handles[57], 3, 0.6), daemon=True).start()
    slowest, _ = keep_driving(lib, handles[27], 0, 0.6)
    driven = board_a.mark()[0]
    first = board_a.wait_frame(lambda f: f.widths == drive(1500, 2000), after=mark_a)
    assert first, "27: forward, boosted"
    assert board_b.wait_frame(lambda f: f.widths == drive(2000, 1500), after=mark_b), "57: right"
    assert slowest < CALL_LIMIT_S, f"slowest command {slowest * 1000:.1f} ms"
    held = board_a.frames[board_a.frames.index(first):driven]
    assert len(held) >= 15 and all(f.widths == first.widths for f in held), "held while commands keep coming"


def test_silence_gives_neutral_and_the_feed_keeps_the_led_lit(units):
    lib, handles, board_b = units.lib, units.handles(), units.board_b
    for boost in (None, 1):  # released right after a command, and right after a tick's two frames
        mark = board_b.mark()[0]
        _, quiet = keep_driving(lib, handles[57], 7, 0.3, boost)
        widths = drive(2000, 1000) if boost else drive(2000, 1250)
        assert board_b.wait_frame(lambda f: f.widths == widths, after=mark), f"57: back right, boost {boost}"
        driven = board_b.mark()[0]
        assert board_b.wait_frame(lambda f: f.widths == NEUTRAL_WIDTHS, after=driven), "57: neutral after silence"
        silent_for = time.monotonic() - quiet
        assert HOLD_S <= silent_for <= RELEASE_S, (
            f"57 neutral {silent_for * 1000:.0f} ms after its last command, boost {boost}")
    lib.boost(handles[57], 0)
    leds = board_b.mark()[1]
    assert board_b.leds and board_b.leds[-1][1] == 1, "57: the LED is lit with the stick centred"
    assert board_b.wait_led(0, leds, timeout=1.0) is None, "57: the LED stays lit for a second of neutral"


def test_a_board_that_restarts_obeys_again_with_no_rescan(units):
    lib, handles, board_b = units.lib, units.handles(), units.board_b
    driver = threading.Thread(target=keep_driving, args=(lib, handles[57], 3, 0.5 + RESTART_S + 0.5))
    driver.start()
    time.sleep(0.5)
    reset_ms = board_b.reset()
    assert reset_ms is not None, "the board restarted"
    # In the board's own time: its first frames after the restart are neutral, as it takes no frame
    # until greeted.
    restarted = board_b.wait_frame(lambda f: f.board_ms > reset_ms and f.widths == NEUTRAL_WIDTHS, timeout=1.0)
    assert restarted, "57 neutral after its reset"
    first = board_b.wait_frame(lambda f: f.board_ms > restarted.board_ms and f.widths == drive(2000, 1500),
                               timeout=RESTART_S + 0.5)
    driver.join()
    took_ms = first.board_ms - reset_ms if first else None
    assert first is not None and took_ms < RESTART_S * 1000, f"57 right again {took_ms} ms after its reset"
    print(f"57 obeys {took_ms} ms after its reset")
    with open(units.journal) as journal:
        events = [line.split(" event=")[1] for line in journal if f"port={units.port_b} event=" in line]
    told = [e for e in events if e.startswith(("status greeted=0", "regreeted"))]
    assert told[-2:] == ["status greeted=0 failsafe=1 last_seq=0\n", "regreeted\n"], (
        f"the journal tells the board said it was not greeted, then that it was greeted again: {told}")


def test_a_board_that_stops_dead_is_lost_at_once_and_obeys_once_back(units):
    lib, handles, board_b = units.lib, units.handles(), units.board_b
    keep_driving(lib, handles[57], 2, 0.3)
    board_b.pause()
    paused = time.monotonic()
    while lib.command(handles[57], 2)[0] == OK and time.monotonic() - paused < 2.0:
        time.sleep(0.005)
    lost_s = time.monotonic() - paused
    print(f"57 lost {lost_s * 1000:.0f} ms after it stopped")
    assert lost_s < GONE_S, f"57's unit lost {lost_s * 1000:.0f} ms after the board stopped"
    assert lib.command(handles[57], 2)[0] == UNIT_LOST, "its commands fail"
    with open(units.journal) as journal:
        assert f"port={units.port_b} event=status_missing waited_ms=300" in journal.read(), "the journal tells why"
    # Frozen mid-drive, the board goes on left a moment once it runs again: right is the library's.
    mark = board_b.mark()[0]
    board_b.resume()
    back = time.monotonic()
    while lib.command(handles[57], 3)[0] != OK and time.monotonic() - back < RECOVER_S:
        time.sleep(0.05)
    quiet = time.monotonic()
    right = board_b.wait_frame(lambda f: f.widths == drive(2000, 1500), after=mark)
    assert right, "57 right once back, with no rescan"
    print(f"57 obeys {(quiet - back) * 1000:.0f} ms after it went on")
    assert board_b.wait_frame(lambda f: f.board_ms > right.board_ms and f.widths == NEUTRAL_WIDTHS, after=mark), (
        "57 neutral after its last command")
    assert time.monotonic() - quiet <= RELEASE_S, "57 neutral once its commands stop, within the release time"


def test_close_gives_neutral_and_ends_the_feed(units):
    lib, handles, board_a = units.lib, units.handles(), units.board_a
    mark = board_a.mark()[0]
    lib.boost(handles[27], 1)  # the failsafe turned it off; the program's tick sends it each time
    lib.command(handles[27], 6)
    assert board_a.wait_frame(lambda f: f.widths == drive(1000, 1000), after=mark), "27: back left, boosted"
    mark = board_a.mark()[0]
    closed = time.monotonic()
    assert lib.close(handles[27]) == OK, "close"
    assert board_a.wait_frame(lambda f: f.widths == NEUTRAL_WIDTHS, after=mark, timeout=0.2), (
        "27: neutral at once after the close")
    assert time.monotonic() - closed < 0.15, "the close's neutral came before the failsafe's"
    assert board_a.wait_led(0, board_a.mark()[1], timeout=0.6), "27: the LED goes out once the feed ends"
    assert lib.command(handles[27], 0)[0] == BAD_HANDLE, "a closed handle is refused"


def test_a_stuck_board_never_holds_the_caller(units):
    lib, handles = units.lib, units.handles()
    assert units.stuck.answered.is_set(), "the stuck board took the settings"
    slowest, statuses = 0.0, set()
    deadline = time.monotonic() + 3.0
    while time.monotonic() < deadline and UNIT_LOST not in statuses:
        for call in (lambda: lib.boost(handles[45], 1), lambda: lib.command(handles[45], 4)):
            status, took = call()
            statuses.add(status)
            slowest = max(slowest, took)
        time.sleep(0.0005)
    assert UNIT_LOST in statuses, f"the stuck board's unit is lost once a write times out: {statuses}"
    assert slowest < CALL_LIMIT_S, f"slowest call while stuck {slowest * 1000:.1f} ms"
    with open(units.journal) as journal:
        frames = [line.split(" event=")[1].split()[0] for line in journal
                  if f"port={units.stuck.name} event=" in line and " frame=" in line]
    assert frames and frames[-1] == "write_failed", f"the journal tells the write that timed out: {frames[-3:]}"
    status, record = lib.info(handles[45])
    assert status == OK and record[164] == 45, "the lost unit still reports its band"


def test_an_unplugged_board_fails_its_calls_then_refuses_to_open(units):
    lib, handles = units.lib, units.handles()
    units.board_b.stop()
    os.remove(units.port_b)
    statuses, slowest = [], 0.0
    for _ in range(20):
        status, took = lib.command(handles[57], 1)
        statuses.append(status)
        slowest = max(slowest, took)
        time.sleep(0.02)
    assert statuses[-1] == UNIT_LOST, f"commands to an unplugged board fail: {statuses}"
    assert slowest < CALL_LIMIT_S, f"slowest call to the unplugged board {slowest * 1000:.1f} ms"
    for band in (57, 45):
        assert lib.close(handles[band]) == OK, f"close {band}"
    started = time.monotonic()
    status, handle = lib.open()
    # The unit open already is driven while the rest wait for their ports: no call waits with them.
    driving = {}
    driver = threading.Thread(target=lambda: driving.update(slowest=keep_driving(lib, handle, 0, 0.6)[0]))
    driver.start()
    got = [status] + [lib.open()[0] for _ in range(6)]
    took = time.monotonic() - started
    driver.join()
    assert got == [OK, PORT_FAILED, NO_ANSWER, PORT_FAILED, NO_ANSWER, NO_ANSWER, NO_UNIT], (
        f"statuses after the rescan {got}")
    units.opened = {27: handle}
    assert driving["slowest"] < CALL_LIMIT_S, f"a command during the rescan took {driving['slowest'] * 1000:.1f} ms"
    # All at once: a silent port already open is asked once (ANSWER_S), then opened afresh and greeted;
    # the stuck board's port, tried again since it was lost, first ends that try's write, then is
    # opened afresh and its greeting waits on a write too; one after another they would take 2.6 s.
    slowest = max(ANSWER_S + GREET_S, WRITE_S + GREET_S + WRITE_S)
    assert took < slowest + SPARE_S, f"the rescan with two silent ports took {took:.2f} s"


def test_a_board_unplugged_and_plugged_in_again_obeys_with_no_rescan(units):
    lib, handle = units.lib, units.handles()[27]
    units.board_a.stop()
    os.remove(units.port_a)
    statuses, slowest = [], 0.0
    for _ in range(30):  # as the program's ticks would, the port gone
        status, took = lib.command(handle, 1)
        statuses.append(status)
        slowest = max(slowest, took)
        time.sleep(0.02)
    assert statuses[-1] == UNIT_LOST, f"commands while unplugged fail: {statuses}"
    assert slowest < CALL_LIMIT_S, f"slowest call while unplugged {slowest * 1000:.1f} ms"
    units.board_a = Board(units.sim, units.elf, 0xA1A1A1A1)
    units.plug(units.port_a, units.board_a)
    plugged = time.monotonic()
    mark = units.board_a.mark()[0]
    while time.monotonic() - plugged < RECOVER_S and lib.command(handle, 1)[0] != OK:
        time.sleep(0.05)
    status, _ = lib.command(handle, 1)
    back = time.monotonic() - plugged
    assert status == OK, f"commands taken again within {RECOVER_S} s of the plug: {status}"
    assert units.board_a.wait_frame(lambda f: f.widths == drive(1500, 1250), after=mark), "27: back, on the new board"
    print(f"commands taken again {back * 1000:.0f} ms after the plug")
    assert lib.close(handle) == OK, "close"
