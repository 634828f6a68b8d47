"""Serial units end to end: the released program under Wine, our library set to serial units on
COM3 (27 MHz) and COM4 (45 MHz), each port a link in the prefix to the pty of a simulated board
running the firmware's ELF; what the models get is read from the boards' PPM pins."""

import os
import sys
import time

from rig import ROOT, check, check_equal, expected_rows, main, wait_until

sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from board_sim import Board  # noqa: E402

NEUTRAL = [1500] * 8
FAILSAFE_S = 0.25
FRAME_S = 0.0225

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


def start(s, ports=(("com3", 27, 0x2727), ("com4", 45, 0x4545))):
    """Boards on the given COM ports, then the program with the library set to them alone."""
    build = s.build
    s.boards = {}
    for port, band, serial in ports:
        board = Board(os.path.join(build, "board", "board-sim"), os.path.join(build, "firmware", "drevon-unit.elf"),
                      serial)
        s.boards[band] = board
        link = os.path.join(s.prefix.prefix, "dosdevices", port)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(board.pty, link)
    s.cleanups = [b.stop for b in s.boards.values()]
    units = ",".join("%s:%d" % (port.upper(), band) for port, band, _ in ports)
    return s.start_drevon(zantry={"ZANTRY_UNITS": "none", "ZANTRY_SERIAL_UNITS": units})


def stop_boards(s):
    for cleanup in getattr(s, "cleanups", []):
        cleanup()
    s.cleanups = []


def hold(s, x, y, b0=0, b1=0):
    """Holds the stick for a few ticks; gives each band's last PPM frame."""
    s.pad.set(x, y, b0, b1)
    time.sleep(0.5)
    return {band: board.frames[-1] for band, board in s.boards.items()}


def each_direction_reaches_both_boards(s):
    try:
        app = start(s)
        v = app.view()
        check_equal(v.rows, expected_rows({27, 45}), "rows with two boards")
        s.screenshot("two-boards")
        for band, board in s.boards.items():
            check(board.frames and board.frames[-1].widths == NEUTRAL, "%d neutral before the stick moves" % band)
        for name, x, y, steering, throttle in STICK:
            frames = hold(s, x, y)
            for band, f in frames.items():
                check_equal(f.widths, channels(steering, throttle), "%s on %d MHz" % (name, band))
        frames = hold(s, 0, -1000, 1)
        for band, f in frames.items():
            check_equal(f.widths, channels(1500, 2000), "forward with boost on %d MHz" % band)
        frames = hold(s, 0, -1000, 0, 1)
        for band, f in frames.items():
            check_equal(f.widths, NEUTRAL, "stop on %d MHz" % band)

        # Released: the program sends nothing, and the boards' failsafe takes over.
        s.pad.set(-1000, 0)
        time.sleep(0.4)
        marks = {band: board.mark()[0] for band, board in s.boards.items()}
        released = time.monotonic()
        s.pad.set()
        for band, board in s.boards.items():
            neutral = board.wait_frame(lambda f: f.widths == NEUTRAL, timeout=1.0, after=marks[band])
            check(neutral, "%d neutral after the stick is released" % band)
        took = time.monotonic() - released
        check(took < FAILSAFE_S + 0.1 + 3 * FRAME_S, "neutral %.0f ms after release" % (took * 1000))
    finally:
        stop_boards(s)


def closing_the_program_gives_neutral_at_once(s):
    try:
        app = start(s)
        s.pad.set(1000, -1000)
        for band, board in s.boards.items():
            check(board.wait_frame(lambda f: f.widths == channels(2000, 1750), timeout=2.0), "%d driven" % band)
        marks = {band: board.mark()[0] for band, board in s.boards.items()}
        s.desktop.key("Escape")
        app.wait_exit()
        closed = time.monotonic()
        for band, board in s.boards.items():
            f = board.wait_frame(lambda f: f.widths == NEUTRAL, timeout=1.0, after=marks[band])
            check(f, "%d neutral after the close" % band)
        serial = [e for e in s.journal.entries() if e["entry"] == "serial" and e.get("frame") == "neutral"]
        check_equal(sorted(e["port"] for e in serial), ["COM3", "COM4"], "a neutral frame to each port on close")
        check(time.monotonic() - closed < 1.0, "neutral soon after the exit")
    finally:
        stop_boards(s)


def a_board_that_disappears_is_not_installed_after_a_rescan(s):
    try:
        app = start(s)
        s.boards[45].stop()
        s.pad.set(0, -1000)
        wait_until(lambda: any(e["entry"] == "TxCommand" and e["band"] == 45 and e["status"] == "27"
                               for e in s.journal.entries()), 5, "commands to 45 failing with status 27")
        check(s.boards[27].wait_frame(lambda f: f.widths == channels(1500, 1750), timeout=2.0), "27 still driven")
        s.pad.set()
        check(app.running(), "the program runs on")
        _, v = app.rescan()
        check_equal(v.rows, expected_rows({27}), "rows after the rescan")
        opens = [e for e in s.journal.calls() if e["entry"] == "TxOpen"][-4:]
        check_equal([e["status"] for e in opens], ["0", "25", "16", "16"], "the rescan's opens")
        mark = s.boards[27].mark()[0]
        s.pad.set(-1000, 0)
        check(s.boards[27].wait_frame(lambda f: f.widths == channels(1000, 1500), timeout=2.0, after=mark),
              "27 driven after the rescan")
        s.pad.set()
        check(app.running(), "the program runs on")
    finally:
        stop_boards(s)


CASES = [each_direction_reaches_both_boards, closing_the_program_gives_neutral_at_once,
         a_board_that_disappears_is_not_installed_after_a_rescan]

if __name__ == "__main__":
    sys.exit(main(CASES))
