"""The serial unit's firmware in simavr, through its pty: greeting, every command code on the PPM
pin, boost, stop, settings, the failsafe and the link LED, neutral at power-on, idle level changes,
settings kept through a reset, a false header and the status frames from power-on on.
    pytest-3 -p no:cacheprovider board_sim_test.py --board-sim BOARD_SIM --elf FIRMWARE_ELF"""

import os
import time

import pytest
from board_sim import (BOOST, COMMAND, CONFIG, CONFIG_ANSWER, HELLO_ANSWER, NEUTRAL, PROTOCOL_VERSION, STATUS,
                       STATUS_FAILSAFE, STATUS_GREETED, STATUS_PERIOD_S, Board, config_payload, frame)
from drive_codes import DEFLECTIONS, STOP

SERIAL_NUMBER = 0x00C0FFEE
FAILSAFE_MS = 250
CYCLES_PER_MS = 16000
NEUTRAL_WIDTHS = [1500] * 8

# Where each way takes a channel with the default settings: steering to its ends, throttle halfway.
STEERING = {-1: 1000, 0: 1500, 1: 2000}
THROTTLE = {-1: 1250, 0: 1500, 1: 1750}
# Command code -> (steering, throttle) on channels 1 and 2, with the default settings.
DRIVE = {code: (STEERING[steering], THROTTLE[throttle]) for code, (throttle, steering) in DEFLECTIONS.items()}
DRIVE[STOP] = (1500, 1500)


@pytest.fixture
def board(board_files):
    """A board just powered on, its firmware running."""
    board = Board(*board_files, SERIAL_NUMBER)
    try:
        yield board
    finally:
        board.stop()


def check_failsafe_time(led_edge, what):
    """An LED edge going out, FAILSAFE_MS after the last byte the board took in, timed in board cycles."""
    __tracebackhide__ = True
    off_cycle, value, last_byte_cycle = led_edge
    silence_ms = (off_cycle - last_byte_cycle) / CYCLES_PER_MS
    # The board counts whole milliseconds from a start of its own, from when it has read the frame (its
    # UART takes 87 us a byte from the queue): its 250 are 249 to 251 of the cycles' from the last byte in.
    assert value == 0 and FAILSAFE_MS - 1 <= silence_ms <= FAILSAFE_MS + 2, (
        f"{what}: LED {value} {silence_ms} ms after the last byte in")


def widths_are(expected):
    return lambda f: f.widths == expected


def drive_widths(steering, throttle):
    return [steering, throttle] + [1500] * 6


def test_power_on_is_neutral(board):
    frames = [board.wait_frame(lambda f: True, after=i) for i in range(3)]
    assert all(frames), "three PPM frames before any byte is sent"
    for f in frames:
        assert f.widths == NEUTRAL_WIDTHS, f"neutral at power-on, got {f.widths}"
        assert f.idle == "low" and f.length_us == 22500, f"idle low, 22.5 ms frames: {f.idle} {f.length_us}"
        assert f.shortest_pulse_us == f.longest_pulse_us == 300, "300 us separators"
    mark, _ = board.mark()
    board.open()
    board.send(COMMAND, bytes([0]))
    time.sleep(0.1)
    assert board.wait_frame(lambda f: f.widths != NEUTRAL_WIDTHS, timeout=0.2, after=mark) is None, (
        "a command before the greeting moves nothing")


def test_greeting_gives_version_and_serial_number(board):
    board.open()
    seq, answer = board.greet()
    assert answer is not None, "an answer to the greeting"
    kind, answer_seq, payload = answer
    assert kind == HELLO_ANSWER and answer_seq == seq, f"greeting answered: {answer}"
    assert payload == bytes([PROTOCOL_VERSION]) + SERIAL_NUMBER.to_bytes(4, "little"), (
        f"version {PROTOCOL_VERSION} and serial number: {payload}")


def test_every_code_moves_the_right_channels(board):
    board.open()
    board.greet()
    for code, (steering, throttle) in DRIVE.items():
        mark, _ = board.mark()
        board.send(COMMAND, bytes([code]))
        got = board.wait_frame(widths_are(drive_widths(steering, throttle)), timeout=0.2, after=mark)
        assert got is not None, f"code {code}: {steering}/{throttle} within 200 ms, last {board.frames[-1].widths}"
    mark, _ = board.mark()
    board.send(COMMAND, bytes([0]))
    board.send(BOOST, bytes([1]))
    assert board.wait_frame(widths_are(drive_widths(1500, 2000)), timeout=0.2, after=mark), (
        "boost raises the forward throttle to its end")
    board.send(COMMAND, bytes([STOP]))
    assert board.wait_frame(widths_are(NEUTRAL_WIDTHS), timeout=0.2, after=mark), "stop gives neutral"
    board.send(COMMAND, bytes([1]))
    board.send(NEUTRAL)
    assert board.wait_frame(widths_are(NEUTRAL_WIDTHS), timeout=0.2, after=board.mark()[0]), "neutral frame"


def test_silence_gives_neutral_after_250_ms(board):
    board.open()
    _, leds_mark = board.mark()
    board.greet()
    greeted_ms = board.wait_led(1, leds_mark)
    assert greeted_ms is not None and board.wait_led(0, leds_mark, since_ms=greeted_ms) is not None, (
        "the greeting counts as a valid frame, then silence")
    for _ in range(2):
        frames_mark, leds_mark = board.mark()
        board.send(COMMAND, bytes([5]))
        linked_ms = board.wait_led(1, leds_mark)
        assert linked_ms is not None, "the link LED lights at the first valid frame"
        assert board.wait_frame(widths_are(drive_widths(2000, 1750)), timeout=0.2, after=frames_mark), "forward right"
        unlinked_ms = board.wait_led(0, leds_mark, since_ms=linked_ms)
        assert unlinked_ms is not None, "the link LED goes out when frames stop"
        with board.lock:
            check_failsafe_time(board.led_cycles[leds_mark + 1], "failsafe")
        neutral = board.wait_frame(widths_are(NEUTRAL_WIDTHS), timeout=0.2, after=frames_mark)
        assert neutral and neutral.board_ms - unlinked_ms <= 2 * 22.5 + 1, "neutral on the pin within the next frame"


def test_link_led_lit_while_centred_frames_keep_coming(board):
    """The LED says the PC feeds the board, whatever the stick does; out once the failsafe trips."""
    board.open()
    _, leds_mark = board.mark()
    board.greet()
    assert board.wait_led(1, leds_mark) is not None, "lit at the greeting"
    with board.lock:
        # The edges from the greeting's on; the LED's first line at power-on may be read after the mark.
        lit = next(i for i in range(leds_mark, len(board.leds)) if board.leds[i][1] == 1)
    frames_mark, _ = board.mark()
    for i in range(12):  # 1.2 s of stops and neutral frames, 100 ms apart
        board.send(COMMAND, bytes([9])) if i % 2 else board.send(NEUTRAL)
        time.sleep(0.1)
    # The failsafe's time is checked in board cycles below; this bound only has to hold on a loaded machine.
    off = board.wait_led(0, lit, timeout=2.0)
    assert off is not None, "out once the frames stop"
    with board.lock:
        edges = board.led_cycles[lit:]
        frames = board.frames[frames_mark:]
    assert [value for _, value, _ in edges] == [1, 0], f"lit, then out once: {edges}"
    check_failsafe_time(edges[-1], "lit through the run, then out")
    assert len(frames) >= 40 and all(f.widths == NEUTRAL_WIDTHS for f in frames), "neutral on the pin throughout"


def test_settings_change_range_order_and_polarity(board):
    board.open()
    board.greet()
    payload = config_payload(steering=(1100, 1520, 1900), throttle=(988, 1500, 2012), flags=1 | 4,
                             normal=25, boost=75, channels=(3, 2))
    seq = board.send(CONFIG, payload)
    assert board.read_frame() == (CONFIG_ANSWER, seq, bytes([0])), "settings accepted"
    mark, _ = board.mark()
    board.send(COMMAND, bytes([4]))
    expected = [1500, 1500, 1500 + 128, 1900, 1500, 1500, 1500, 1500]
    got = board.wait_frame(lambda f: f.widths == expected and f.idle == "high", timeout=0.3, after=mark)
    assert got is not None, f"forward left with the settings, idle high: last {board.frames[-1].widths}"
    assert got.length_us == 22500 and got.shortest_pulse_us == got.longest_pulse_us == 300, "frame shape kept"
    seq = board.send(CONFIG, config_payload(normal=101))
    assert board.read_frame() == (CONFIG_ANSWER, seq, bytes([1])), "bad settings refused"


def test_idle_level_changes_with_no_rest(board):
    board.open()
    board.greet()
    for idle in ["high", "low", "high"]:
        mark, _ = board.mark()
        seq = board.send(CONFIG, config_payload(flags=4 if idle == "high" else 0))
        assert board.read_frame() == (CONFIG_ANSWER, seq, bytes([0])), f"idle {idle} accepted"
        assert board.wait_frame(lambda f: f.idle == idle, timeout=0.3, after=mark) is not None, (
            f"frames idle {idle}: last {board.frames[-1].idle}")
    assert board.rests == [], f"no level longer than a sync gap from power-on on: {board.rests}"
    frames = board.frames[board.mark()[0] - 3:]
    assert all(f.length_us == 22500 and f.widths == NEUTRAL_WIDTHS for f in frames), (
        f"the frames keep their shape: {[(f.length_us, f.widths) for f in frames]}")


def test_settings_kept_through_a_reset(board):
    board.open()
    board.greet()
    seq = board.send(CONFIG, config_payload(steering=(1100, 1520, 1900), flags=4))
    assert board.read_frame() == (CONFIG_ANSWER, seq, bytes([0])), "idle high accepted"
    mark, _ = board.mark()
    board.send(COMMAND, bytes([5]))
    assert board.wait_frame(widths_are(drive_widths(1900, 1750)), timeout=0.3, after=mark), "driven, idle high"
    time.sleep(0.1)  # the record's 19 bytes take 65 ms to write on the chip
    frames_mark, leds_mark = board.mark()
    reset_ms = board.reset()
    assert reset_ms is not None, "the board reset"
    # The frame the reset cut short may still be printed; the first whole one starts after it.
    after = board.wait_frame(lambda f: f.board_ms - f.length_us / 1000 >= reset_ms, timeout=0.3, after=frames_mark)
    assert after is not None, "frames after the reset"
    assert after.idle == "high" and after.widths == drive_widths(1520, 1500), (
        f"neutral with the stored settings, idle high: {after.idle} {after.widths}")
    # A sync gap at the stored idle level, then the first frame: none at the other level before it.
    assert after.board_ms - reset_ms <= 22.5 + 15.8 + 1, (
        f"the first frame ended {after.board_ms - reset_ms} ms after the reset")
    assert board.rests == [], f"no level longer than a sync gap: {board.rests}"
    out_ms = board.wait_led(0, leds_mark, timeout=0.1)
    assert out_ms is not None and out_ms - reset_ms <= 2, f"the link LED out at the reset: {out_ms} for {reset_ms}"


def test_header_whose_length_does_not_fit_its_type_holds_nothing_up(board):
    board.open()
    board.greet()
    mark, _ = board.mark()
    # A command's header with the longest length, then a whole frame and nothing more.
    os.write(board.fd, bytes([0xA5, COMMAND, 0x00, 24]) + frame(COMMAND, board.seq + 1, bytes([5])))
    got = board.wait_frame(widths_are(drive_widths(2000, 1750)), timeout=0.2, after=mark)
    assert got is not None, f"the frame behind the header taken at once: last {board.frames[-1].widths}"


def statuses(board, seconds):
    """The status frames the board sends for that long, as (wall time, seq, flags, last seq taken)."""
    got, deadline = [], time.monotonic() + seconds
    while (status := board.read_frame(max(0.0, deadline - time.monotonic()), kinds=(STATUS,))) is not None:
        got.append((time.monotonic(), status[1], status[2][0], status[2][1]))
    return got


def test_status_frames_from_power_on_on_greeted_or_not(board):
    board.open()
    seconds = 1.0
    before = statuses(board, seconds)
    # Read through the pty at the wall clock's pace: the count holds, each gap only roughly.
    assert abs(len(before) - seconds / STATUS_PERIOD_S) <= 1, f"{len(before)} status frames in {seconds} s"
    assert [seq for _, seq, _, _ in before] == list(range(before[0][1], before[0][1] + len(before))), (
        "numbered one after another")
    assert max(b[0] - a[0] for a, b in zip(before, before[1:])) < 2 * STATUS_PERIOD_S, "none missed"
    assert {(flags, last) for _, _, flags, last in before} == {(STATUS_FAILSAFE, 0)}, "not greeted, neutral"
    seq, _ = board.greet()
    board.send(COMMAND, bytes([0]))
    _, _, flags, last = statuses(board, 0.15)[-1]
    assert (flags, last) == (STATUS_GREETED, seq + 1), "greeted, driven, the command's number taken"
    reset_ms = board.reset()
    assert reset_ms is not None, "the board reset"
    after = statuses(board, 0.3)
    restarted = [(seq, flags, last) for _, seq, flags, last in after if seq <= 2]
    assert restarted[:1] == [(0, STATUS_FAILSAFE, 0)], f"counting afresh, not greeted, after the reset: {after}"
