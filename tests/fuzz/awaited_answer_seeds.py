"""Writes the awaited answer fuzzer's seeds, seeds/awaited_answer_fuzzer/*.bin: a byte choosing the
answer awaited (odd: a greeting's, even: the settings'), its sequence number, then what a board
sends. Run again after changing it:
    python3 tests/fuzz/awaited_answer_seeds.py"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from seed_files import write_seeds  # noqa: E402
from board_sim import CONFIG_ANSWER, HELLO_ANSWER, STATUS, STATUS_GREETED, frame  # noqa: E402

GREETING = bytes([2, 0x34, 0x12, 0, 0])
SEEDS = {
    "greeting.bin": bytes([1, 7]) + frame(HELLO_ANSWER, 7, GREETING),
    # A late answer to the settings before, noise with a false start, then the one awaited.
    "settings.bin": bytes([0, 9]) + frame(CONFIG_ANSWER, 8, b"\0") + b"\xa5\x82\x09\x05\x00" +
    frame(CONFIG_ANSWER, 9, b"\1"),
    # Another number, a bad checksum, and an answer of the other type with the number awaited.
    "wrong.bin": bytes([1, 0xFF]) + frame(HELLO_ANSWER, 0, GREETING) + frame(HELLO_ANSWER, 0xFF, GREETING)[:-1] +
    b"\0" + frame(CONFIG_ANSWER, 0xFF, b"\0"),
    # The board's status frames, one with the number awaited, around the answer.
    "status.bin": bytes([0, 5]) + frame(STATUS, 5, bytes([STATUS_GREETED, 4])) + frame(CONFIG_ANSWER, 5, b"\0") +
    frame(STATUS, 6, bytes([STATUS_GREETED, 5])),
}

if __name__ == "__main__":
    write_seeds("awaited_answer_fuzzer", SEEDS)
