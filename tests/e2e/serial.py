"""Serial units end to end: the released program under Wine, our library set to serial units on
COM3 (27 MHz) and COM4 (45 MHz) alone, each port a link in the prefix to the pty of a simulated
board (board-sim running the firmware's ELF); what the models get is read from the boards' PPM
pins. The library's feed keeps both boards' LEDs lit with the stick centred; every stick direction,
boost and stop reach both boards; a stick released right after a tick's frames is neutral on the
pins within RELEASE_S; closing sends neutral to each port; a board that disappears fails its unit's
calls with status 27, leaves the program running and shows its band "Not Installed" after a
rescan, or, plugged in again, obeys with no rescan, as does one reset mid-drive and one that stops
dead for a while, whose unit is lost within GONE_S; a rescan with two silent ports beside the boards
waits one greeting time, not one a port; with SERIAL_IDLE=high the pins never rest from power-on on
and idle high at once after a reset."""

import os
import pty
import time
import tty

import pytest
from board_sim import Board

from rig.checks import wait_until
from rig.journals import now
from rig.rules import expected_rows

NEUTRAL = [1500] * 8
RELEASE_S = 0.25  # from the stick's release to neutral on the pin, at worst
CENTRED_S = 1.0  # the stick centred this long with no LED going out
# From a change of the stick to the board's pin: a tick, the port's writer and a frame on a quiet
# machine; this bound holds on a loaded two-core one.
REACH_S = 3.0
PORTS = (("COM3", 27, 0x2727), ("COM4", 45, 0x4545))
SILENT_PORTS = (("COM5", 35), ("COM6", 57))
GREET_S = 1.5  # the library's wait for a board after a port's first open
RECOVER_S = 3.0  # a board plugged in again obeys this soon, with no rescan, on a loaded two-core machine
RESTART_MS = 500  # a board reset mid-drive obeys again this soon, in its own time, with no rescan
GONE_S = 0.5  # a board that stops dead, its port left, has its unit lost this soon
ANSWER_S = 0.3  # its wait for a board on a port already open, before it opens the port afresh

# Stick (x, y) -> (steering, throttle) on channels 1 and 2, boost off.
STICK = [
    ("forward", 0, -1000, 1500, 1750),
    ("back", 0, 1000, 1500, 1250),
    ("left", -1000, 0, 1000, 1500),
    ("right", 1000, 0, 2000, 1500),
    ("forward left", -1000, -1000, 1000, 1750),
    ("forward right", 1000, -1000, 2000, 1750),
    ("back left", -1000, 1000, 1000, 1250),
    ("back right", 1000, 1000, 2000, 1250),
]


def channels(steering, throttle):
    return [steering, throttle] + [1500] * 6


@pytest.fixture
def boards(group, case):
    """A simulated board behind each of the ports, by band; all stopped when the test ends."""
    started = {}
    try:
        for port, band, serial in PORTS:
            started[band] = Board(os.path.join(group.build, "board", "board-sim"),
                                  os.path.join(group.build, "firmware", "drevon-unit.elf"), serial)
            group.prefix.link_port(port, started[band].pty)
        yield started
    finally:
        case.stop()
        for board in started.values():
            board.stop()


@pytest.fixture
def serial_app(drevon, boards):
    """Drevon with the library set to the boards' serial units alone."""
    units = ",".join("%s:%d" % (port, band) for port, band, _ in PORTS)
    return drevon(zantry={"ZANTRY_UNITS": "none", "ZANTRY_SERIAL_UNITS": units})


def hold(app, boards, x, y, b0, b1, widths, what):
    """Holds the stick and buttons until each board's pin shows widths in a frame that follows;
    fails if one does not within REACH_S."""
    __tracebackhide__ = True
    marks = {band: board.mark()[0] for band, board in boards.items()}
    app.pad.set(x, y, b0, b1)
    for band, board in boards.items():
        reached = board.wait_frame(lambda f: f.widths == widths, timeout=REACH_S, after=marks[band])
        assert reached, ("%s on %d MHz: no frame of %s within %.0f s, the last %s"
            % (what, band, widths, REACH_S, board.frames[-1].widths))


def test_stick_reaches_both_boards(serial_app, boards):
    app = serial_app
    assert app.view().rows == expected_rows({27, 45}), "rows with two boards"
    app.screenshot("two-boards")
    for band, board in boards.items():
        assert board.frames and board.frames[-1].widths == NEUTRAL, "%d neutral before the stick moves" % band
    leds = {band: board.mark()[1] for band, board in boards.items()}
    time.sleep(CENTRED_S)
    for band, board in boards.items():
        assert board.leds and board.leds[-1][1] == 1, "%d: the LED lit with the stick centred" % band
        assert all(v == 1 for _, v in board.leds[leds[band]:]), "%d: the LED never out with the stick centred" % band
    for name, x, y, steering, throttle in STICK:
        hold(app, boards, x, y, 0, 0, channels(steering, throttle), name)
    hold(app, boards, 0, -1000, 1, 0, channels(1500, 2000), "forward with boost")
    hold(app, boards, 0, -1000, 0, 1, NEUTRAL, "stop")

    # Released right after a tick's frames, the worst moment: the program sends nothing more, and
    # the library's feed ends the movement after its hold.
    hold(app, boards, -1000, 0, 0, 0, channels(1000, 1500), "left")
    sent = len(app.journal.sends())
    while len(app.journal.sends()) <= sent or app.journal.sends()[-1][2] != "command":
        time.sleep(0.001)
    marks = {band: board.mark()[0] for band, board in boards.items()}
    app.pad.set()
    released = now()
    last = app.journal.sends()[-1][0]
    for band, board in boards.items():
        neutral = board.wait_frame(lambda f: f.widths == NEUTRAL, timeout=1.0, after=marks[band])
        took = now() - released
        assert neutral, "%d neutral after the stick is released" % band
        print("%d: neutral %.0f ms after the release, %.0f ms after the last command"
              % (band, took * 1000, (now() - last) * 1000))
        assert took < RELEASE_S, "%d neutral %.0f ms after release" % (band, took * 1000)


def test_closing_gives_neutral_at_once(serial_app, boards):
    app = serial_app
    app.pad.set(1000, -1000)
    for band, board in boards.items():
        assert board.wait_frame(lambda f: f.widths == channels(2000, 1750), timeout=2.0), "%d driven" % band
    marks = {band: board.mark()[0] for band, board in boards.items()}
    app.key("Escape")
    app.wait_exit()
    closed = time.monotonic()
    for band, board in boards.items():
        f = board.wait_frame(lambda f: f.widths == NEUTRAL, timeout=1.0, after=marks[band])
        assert f, "%d neutral after the close" % band
    # The journal tells each change of a port's frames: the close's neutral is the last.
    last = {e["port"]: e.get("frame") for e in app.journal.entries() if e["entry"] == "serial" and "frame" in e}
    assert last == {"COM3": "neutral", "COM4": "neutral"}, "a neutral frame to each port last, on close"
    assert time.monotonic() - closed < 1.0, "neutral soon after the exit"


def unplug(app, boards, group, band, port):
    """Stops the band's board and removes its port's link (the library tries a lost port again, and
    the pty's name may come to another program's next), then pushes the stick until the band's
    commands fail with status 27."""
    boards[band].stop()
    os.remove(os.path.join(group.prefix.prefix, "dosdevices", port.lower()))
    app.pad.set(0, -1000)
    wait_until(lambda: any(e["entry"] == "TxCommand" and e["band"] == band and e["status"] == "27"
                           for e in app.journal.entries()), 5, "commands to %d failing with status 27" % band)


def test_board_that_disappears_is_not_installed_after_a_rescan(serial_app, boards, group):
    app = serial_app
    unplug(app, boards, group, 45, "COM4")
    assert boards[27].wait_frame(lambda f: f.widths == channels(1500, 1750), timeout=2.0), "27 still driven"
    app.pad.set()
    assert app.running(), "the program runs on"
    _, v = app.rescan()
    assert v.rows == expected_rows({27}), "rows after the rescan"
    opens = [e for e in app.journal.calls() if e["entry"] == "TxOpen"][-4:]
    assert [e["status"] for e in opens] == ["0", "25", "16", "16"], "the rescan's opens"
    mark = boards[27].mark()[0]
    app.pad.set(-1000, 0)
    assert boards[27].wait_frame(lambda f: f.widths == channels(1000, 1500), timeout=2.0, after=mark), (
        "27 driven after the rescan")
    app.pad.set()
    assert app.running(), "the program runs on"


def test_a_rescan_with_two_silent_ports_waits_one_greeting(drevon, boards, group):
    silent = []
    try:
        for port, _ in SILENT_PORTS:
            master, slave = pty.openpty()
            tty.setraw(slave)
            silent += [master, slave]
            group.prefix.link_port(port, os.ttyname(slave))
        units = [(port, band) for port, band, _ in PORTS] + list(SILENT_PORTS)
        app = drevon(zantry={"ZANTRY_UNITS": "none", "ZANTRY_SERIAL_GREET_MS": str(int(GREET_S * 1000)),
                             "ZANTRY_SERIAL_UNITS": ",".join("%s:%d" % unit for unit in units)})
        calls, v = app.rescan()
        assert v.rows == expected_rows({27, 45}), "rows after the rescan"
        closed = [e["time"] for e in calls if e["entry"] == "TxClose"][-1]
        took = [e["time"] for e in calls if e["entry"] == "TxOpen"][-1] - closed
        print("the rescan's opens took %.2f s" % took)
        # Each silent port is asked, then opened afresh and greeted: both at once, beside the boards.
        assert took < ANSWER_S + GREET_S + 0.5, "the rescan's opens took %.2f s" % took
        assert app.running(), "the program runs on"
    finally:
        for fd in silent:
            os.close(fd)


def test_a_board_unplugged_and_plugged_in_again_obeys_with_no_rescan(serial_app, boards, group):
    app = serial_app
    unplug(app, boards, group, 27, "COM3")
    assert app.running(), "the program runs on"
    port, _, serial = PORTS[0]
    boards[27] = Board(os.path.join(group.build, "board", "board-sim"),
                       os.path.join(group.build, "firmware", "drevon-unit.elf"), serial)
    group.prefix.link_port(port, boards[27].pty)
    plugged = now()
    assert boards[27].wait_frame(lambda f: f.widths == channels(1500, 1750), timeout=RECOVER_S), (
        "27 forward again within %.0f s of the plug, with no rescan" % RECOVER_S)
    print("27 obeys %.0f ms after the plug" % ((now() - plugged) * 1000))
    assert not [e for e in app.journal.calls() if e["entry"] == "TxClose"], "no rescan, no close"
    app.pad.set()


def test_a_board_reset_mid_drive_obeys_again_with_no_rescan(serial_app, boards):
    app = serial_app
    hold(app, boards, 0, -1000, 0, 0, channels(1500, 1750), "forward")
    reset_ms = boards[27].reset()
    assert reset_ms is not None, "27 reset"
    # In the board's own time: neutral from its restart, as it takes no frame until greeted.
    restarted = boards[27].wait_frame(lambda f: f.board_ms > reset_ms and f.widths == NEUTRAL, timeout=1.0)
    assert restarted, "27 neutral after its reset"
    again = boards[27].wait_frame(lambda f: f.board_ms > restarted.board_ms and f.widths == channels(1500, 1750),
                                  timeout=REACH_S)
    assert again, "27 forward again after its reset, with no rescan"
    print("27 obeys %d ms after its reset" % (again.board_ms - reset_ms))
    assert again.board_ms - reset_ms < RESTART_MS, "27 obeys %d ms after its reset" % (again.board_ms - reset_ms)
    told = [e["event"] for e in app.journal.entries() if e["entry"] == "serial" and e["port"] == "COM3" and
            (e.get("event"), e.get("greeted")) in (("status", "0"), ("regreeted", None))]
    assert told[-2:] == ["status", "regreeted"], "the journal tells the board said it was not greeted, then regreeted"
    app.pad.set()


def test_a_board_that_stops_dead_is_lost_at_once_and_obeys_once_back(serial_app, boards):
    app = serial_app
    hold(app, boards, 1000, 0, 0, 0, channels(2000, 1500), "right")
    boards[27].pause()
    paused = now()
    wait_until(lambda: any(e["entry"] == "TxCommand" and e["band"] == 27 and e["status"] == "27"
                           for e in app.journal.entries()), 3, "commands to 27 failing with status 27")
    lost = [e for e in app.journal.entries() if e["entry"] == "serial" and e.get("event") == "status_missing"]
    assert [e["port"] for e in lost] == ["COM3"], "the journal tells 27 sent no status"
    print("27 lost %.0f ms after it stopped" % ((lost[0]["time"] - paused) * 1000))
    assert lost[0]["time"] - paused < GONE_S, "27 lost %.0f ms after it stopped" % ((lost[0]["time"] - paused) * 1000)
    assert boards[45].wait_frame(lambda f: f.widths == channels(2000, 1500), timeout=1.0,
                                 after=boards[45].mark()[0]), "45 still driven"
    # Frozen mid-drive, the board goes on right a moment once it runs again: forward is the library's.
    app.pad.set(0, -1000)
    mark = boards[27].mark()[0]
    boards[27].resume()
    assert boards[27].wait_frame(lambda f: f.widths == channels(1500, 1750), timeout=RECOVER_S, after=mark), (
        "27 forward once back, with no rescan")
    app.pad.set()


def test_idle_high_never_rests_and_holds_through_a_reset(drevon, boards):
    """The boards start with nothing stored: idle low until the library's settings come."""
    units = ",".join("%s:%d" % (port, band) for port, band, _ in PORTS)
    app = drevon(zantry={"ZANTRY_UNITS": "none", "ZANTRY_SERIAL_UNITS": units, "ZANTRY_SERIAL_IDLE": "high"})
    for band, board in boards.items():
        assert board.wait_frame(lambda f: f.idle == "high", timeout=REACH_S), "%d idles high" % band
    hold(app, boards, 0, -1000, 0, 0, channels(1500, 1750), "forward")
    mark = boards[27].mark()[0]
    reset_ms = boards[27].reset()
    assert reset_ms is not None, "27 reset"
    # The frame the reset cut short may still be printed; the first whole one starts after it.
    first = boards[27].wait_frame(lambda f: f.board_ms - f.length_us / 1000 >= reset_ms, timeout=1.0, after=mark)
    assert first and first.idle == "high" and first.widths == NEUTRAL, "27 neutral, idle high, from its reset"
    assert boards[27].wait_frame(lambda f: f.widths == channels(1500, 1750), timeout=REACH_S, after=mark), (
        "27 forward again")
    after = boards[27].frames[boards[27].frames.index(first):]
    assert all(f.idle == "high" for f in after), "27 idle high throughout after its reset"
    for band, board in boards.items():
        assert board.rests == [], "%d: no level longer than a sync gap from power-on on: %s" % (band, board.rests)
    app.pad.set()
