"""Writes the frame parser fuzzer's seeds, seeds/frame_parser_fuzzer/*.bin: what the library sends a
board, and what a board sends back, with and without garbage. Run again after changing it:
    python3 tests/fuzz/frame_parser_seeds.py"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from seed_files import write_seeds  # noqa: E402
from board_sim import (BOOST, COMMAND, CONFIG, HELLO, NEUTRAL, STATUS, STATUS_FAILSAFE,  # noqa: E402
                       STATUS_GREETED, SYNC, config_payload, frame)

SEEDS = {
    "session.bin": frame(HELLO, 0) + frame(CONFIG, 1, config_payload()) + frame(COMMAND, 2, b"\0") +
    frame(BOOST, 3, b"\1") + frame(COMMAND, 4, b"\5") + frame(NEUTRAL, 5),
    # Repeated and late numbers after a greeting.
    "stale.bin": frame(HELLO, 0xC8) + frame(COMMAND, 0xC9, b"\0") + frame(COMMAND, 0xC9, b"\1") +
    frame(COMMAND, 0x49, b"\2") + frame(COMMAND, 0x48, b"\3"),
    # Sync bytes alone, headers whose length is not their type's, then a frame.
    "garbage.bin": bytes([0, SYNC, SYNC, HELLO, SYNC, HELLO, 7, 0, 0, SYNC, COMMAND, 1, 0x18]) +
    frame(COMMAND, 8, b"\7"),
    # A board's status frames, one with a sync byte for its last number and one cut short, amid a
    # greeting and a command.
    "status.bin": frame(STATUS, 0, bytes([STATUS_FAILSAFE, 0])) + frame(HELLO, 0xA4) +
    frame(STATUS, 1, bytes([STATUS_GREETED, 0xA4]))[:-2] + frame(COMMAND, 0xA5, b"\0") +
    frame(STATUS, SYNC, bytes([STATUS_GREETED, SYNC])),
}

if __name__ == "__main__":
    write_seeds("frame_parser_fuzzer", SEEDS)
