"""The library's serial units against boards of the test's own whose answers are wrong, through
the five entries (host build): each such board's open is refused and the journal tells why, beside
one that answers right and one that answers amid a flood of status frames.
    pytest-3 -p no:cacheprovider serial_answer_test.py --library LIBZANTRYLIB --work-dir WORK_DIR"""

import os
import time

import pytest
from board_sim import CONFIG, CONFIG_ANSWER, HELLO, HELLO_ANSWER, PROTOCOL_VERSION, STATUS_PERIOD_S, frame
from fake_board import FLOOD, FakeBoard
from zantry_library import Library

OK, NO_UNIT, NO_ANSWER = 0, 16, 26
GREET_MS = 500
GONE_S = 0.3  # the library takes a board that has sent no status this long for gone


def greeting(version=PROTOCOL_VERSION, ahead=0):
    return lambda seq: frame(HELLO_ANSWER, seq + ahead, bytes([version, 7, 0, 0, 0]))


def settings(result=0, ahead=0):
    return lambda seq: frame(CONFIG_ANSWER, seq + ahead, bytes([result]))


# name, the board's answer to a greeting and to settings, by the frame's number, and how often it
# sends its status (None: never, as a version-1 board); the open's status and the journal's line
# for the port.
CASES = [
    ("answers right", greeting(), settings(), STATUS_PERIOD_S, OK, "event=settings_accepted"),
    ("answers amid a flood of status frames", greeting(), settings(), FLOOD, OK, "event=settings_accepted"),
    ("a version-1 board", greeting(version=1), settings(), None, NO_ANSWER,
     f"event=wrong_answer version=1 expected={PROTOCOL_VERSION}: reflash the board"),
    ("the settings refused", greeting(), settings(result=1), STATUS_PERIOD_S, NO_ANSWER, "event=settings_refused"),
    ("the greeting answered with the next number", greeting(ahead=1), settings(), STATUS_PERIOD_S, NO_ANSWER,
     f"event=no_answer waited_ms={GREET_MS}"),
    ("the settings answered with the next number", greeting(), settings(ahead=1), STATUS_PERIOD_S, NO_ANSWER,
     "event=settings_unanswered"),
]


class AnsweringBoard(FakeBoard):
    def __init__(self, hello, config, status_every):
        self.hello, self.config = hello, config
        super().__init__(status_every)

    def answer(self, kind, seq, payload):
        return self.hello(seq) if kind == HELLO else self.config(seq) if kind == CONFIG else b""


def test_a_board_that_answers_wrongly_is_not_used(request):
    work, library = request.config.getoption("--work-dir"), request.config.getoption("--library")
    if not work or not library:
        pytest.fail("the serial units' tests need --library and --work-dir")
    boards = [AnsweringBoard(hello, config, status_every) for _, hello, config, status_every, _, _ in CASES]
    journal = os.path.join(work, "serial_answer_test.journal")
    os.environ.update({
        "ZANTRY_UNITS": "none",
        "ZANTRY_SERIAL_UNITS": ",".join(f"{board.name}:27" for board in boards),
        "ZANTRY_SERIAL_GREET_MS": str(GREET_MS),
        "ZANTRY_JOURNAL": journal,
    })
    lib = Library(library)
    got = [lib.open() for _ in CASES]
    assert lib.open()[0] == NO_UNIT, "no more units"
    with open(journal) as file:
        lines = file.read().splitlines()
    for (name, _, _, _, status, event), board, (got_status, handle) in zip(CASES, boards, got):
        assert got_status == status, f"{name}: open status {got_status}"
        assert (handle != 0) == (status == OK), f"{name}: handle {handle}"
        assert any(f"port={board.name} {event}" in line for line in lines), f"{name}: no '{event}' in the journal"
    time.sleep(2 * GONE_S)
    assert lib.command(got[1][1], 0)[0] == OK, "the unit fed amid the flood is not lost"
    with open(journal) as file:
        flood = [line for line in file if f"port={boards[1].name} " in line]
    assert any("event=status greeted=1 failsafe=0" in line for line in flood), "its status frames taken"
    for _, handle in got[:2]:
        assert lib.close(handle) == OK, "close"
