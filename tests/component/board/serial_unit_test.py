"""The library's serial units against simulated boards, through the five entries (host build):
opens that succeed or refuse, the board's serial number and the settings' band in the record,
commands on the PPM pins, close and silence giving neutral, a board that is unplugged or stops
reading, and calls that never wait on a port. The tests run in order on one set of units, as a
program's session does.
    pytest-3 -p no:cacheprovider serial_unit_test.py --library LIBZANTRYLIB --board-sim BOARD_SIM
             --elf FIRMWARE_ELF --work-dir WORK_DIR"""

import ctypes
import os
import pty
import threading
import time
import tty

import pytest
from board_sim import CONFIG, CONFIG_ANSWER, HELLO, HELLO_ANSWER, Board, crc8, frame

OK, NO_UNIT, BAD_HANDLE, PORT_FAILED, NO_ANSWER, UNIT_LOST = 0, 16, 18, 25, 26, 27
NEUTRAL_WIDTHS = [1500] * 8
CALL_LIMIT_S = 0.010  # what any entry may take while a board is gone or stuck


def drive(steering, throttle):
    return [steering, throttle] + [1500] * 6


class StuckBoard:
    """Answers the greeting and the settings, then never reads again, with the port's buffer full."""

    def __init__(self):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.name = os.ttyname(slave)
        self.slave = slave  # kept open, so the pty stays
        self.answered = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        data = b""
        while True:
            data += os.read(self.master, 64)
            while len(data) >= 5 and len(data) >= 5 + data[3]:
                if data[0] != 0xA5:
                    data = data[1:]
                    continue
                size = data[3]
                body, data = data[1:4 + size], data[5 + size:]
                kind, seq = body[0], body[1]
                if crc8(body) != frame(kind, seq, body[3:])[-1]:
                    continue
                if kind == HELLO:
                    os.write(self.master, frame(HELLO_ANSWER, seq, bytes([1, 7, 0, 0, 0])))
                elif kind == CONFIG:
                    os.write(self.master, frame(CONFIG_ANSWER, seq, bytes([0])))
                    self._fill()
                    self.answered.set()
                    return  # and reads nothing more

    def _fill(self):
        """Fills the port's buffer towards the board, as a board that stopped reading long ago would."""
        fd = os.open(self.name, os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            while True:
                os.write(fd, bytes(4096))
        except BlockingIOError:
            pass
        finally:
            os.close(fd)


class Library:
    def __init__(self, path):
        self.dll = ctypes.CDLL(path)

    def timed(self, call, *args):
        start = time.monotonic()
        status = call(*args)
        return status, time.monotonic() - start

    def open(self):
        handle = ctypes.c_uint32(0xDEADBEEF)
        status = self.dll.TxOpen(ctypes.byref(handle), 0, 0)
        return status, handle.value

    def info(self, handle):
        record = (ctypes.c_uint8 * 196)()
        record[0] = 196
        status = self.dll.TxGetInfo(handle, record)
        return status, bytes(record)

    def command(self, handle, code):
        return self.timed(self.dll.TxCommand, handle, code, 0)

    def boost(self, handle, on):
        return self.timed(self.dll.TxBoost, handle, on)

    def close(self, handle):
        return self.dll.TxClose(handle, 0)


def keep_driving(lib, handle, code, seconds):
    """As the program's tick does: a command every 100 ms. Gives the slowest call."""
    __tracebackhide__ = True
    slowest = 0.0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        status, took = lib.command(handle, code)
        assert status == OK, f"command {code} status {status}"
        slowest = max(slowest, took)
        time.sleep(0.1)
    return slowest


class Units:
    """The library set to two boards, a missing port, a silent port and a stuck board; the handles
    its opens gave, by band."""

    def __init__(self, lib_path, sim, elf, work):
        self.board_a = Board(sim, elf, 0xA1A1A1A1)
        self.board_b = Board(sim, elf, 0xB2B2B2B2)
        self.silent_master, silent_slave = pty.openpty()
        tty.setraw(silent_slave)
        self.stuck = StuckBoard()
        self.journal = os.path.join(work, "serial_unit_test.journal")
        os.environ.update({
            "ZANTRY_UNITS": "35",
            "ZANTRY_SERIAL_UNITS": ",".join([f"{self.board_a.pty}:27", "/dev/no-such-port:35",
                                             f"{os.ttyname(silent_slave)}:45", f"{self.board_b.pty}:57",
                                             f"{self.stuck.name}:45"]),
            "ZANTRY_SERIAL_GREET_MS": "500",
            "ZANTRY_JOURNAL": self.journal,
        })
        self.lib = Library(lib_path)
        self.opened = {}

    def handles(self):
        if not self.opened:
            pytest.fail("no handles: the opens failed")
        return self.opened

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
    got = [lib.open() for _ in range(7)]
    statuses = [s for s, _ in got]
    assert statuses == [OK, OK, PORT_FAILED, NO_ANSWER, OK, OK, NO_UNIT], f"open statuses {statuses}"
    assert [h for s, h in got if s != OK] == [0, 0, 0], "refused opens write handle 0"
    handles = {band: handle for (_, handle), band in zip([got[1], got[4], got[5]], [27, 57, 45])}
    for band, serial in [(27, 0xA1A1A1A1), (57, 0xB2B2B2B2), (45, 7)]:
        status, record = lib.info(handles[band])
        assert status == OK and record[164] == band, f"band {band} reported: {status} {record[164]}"
        assert int.from_bytes(record[4:8], "little") == serial, f"band {band}: the board's serial number"
        name = f"Serial TX-{band}".encode() + b"\0"
        assert record[8:8 + len(name)] == name, f"model name {record[8:8 + len(name)]}"
    units.opened = handles


def test_commands_reach_the_right_pins(units):
    lib, handles, board_a, board_b = units.lib, units.handles(), units.board_a, units.board_b
    lib.boost(handles[27], 1)
    mark_a, mark_b = board_a.mark()[0], board_b.mark()[0]
    threading.Thread(target=keep_driving, args=(lib, handles[57], 3, 0.6), daemon=True).start()
    slowest = keep_driving(lib, handles[27], 0, 0.6)
    driven = board_a.mark()[0]
    first = board_a.wait_frame(lambda f: f.widths == drive(1500, 2000), after=mark_a)
    assert first, "27: forward, boosted"
    assert board_b.wait_frame(lambda f: f.widths == drive(2000, 1500), after=mark_b), "57: right"
    assert slowest < CALL_LIMIT_S, f"slowest command {slowest * 1000:.1f} ms"
    held = board_a.frames[board_a.frames.index(first):driven]
    assert len(held) >= 15 and all(f.widths == first.widths for f in held), "held while commands keep coming"


def test_silence_and_close_give_neutral(units):
    lib, handles, board_a, board_b = units.lib, units.handles(), units.board_a, units.board_b
    mark = board_b.mark()[0]
    lib.command(handles[57], 7)
    quiet = time.monotonic()
    assert board_b.wait_frame(lambda f: f.widths == drive(2000, 1250), after=mark), "57: back right"
    assert board_b.wait_frame(lambda f: f.widths == NEUTRAL_WIDTHS, after=mark), "57: neutral after silence"
    silent_for = time.monotonic() - quiet
    assert 0.22 <= silent_for <= 0.4, f"57 neutral {silent_for * 1000:.0f} ms after its last command"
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
    status, record = lib.info(handles[45])
    assert status == OK and record[164] == 45, "the lost unit still reports its band"


def test_an_unplugged_board_fails_its_calls_then_refuses_to_open(units):
    lib, handles = units.lib, units.handles()
    units.board_b.stop()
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
    got = [lib.open()[0] for _ in range(6)]
    took = time.monotonic() - started
    assert got == [OK, PORT_FAILED, NO_ANSWER, PORT_FAILED, NO_ANSWER, NO_UNIT], f"statuses after the rescan {got}"
    assert took < 3.0, f"the rescan took {took:.1f} s"
