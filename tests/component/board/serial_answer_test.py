"""The library's serial units against boards of the test's own whose answers are wrong, through
the five entries (host build): each such board's open is refused and the journal tells why, beside
one that answers right.
    pytest-3 -p no:cacheprovider serial_answer_test.py --library LIBZANTRYLIB --work-dir WORK_DIR"""

import os

import pytest
from board_sim import CONFIG, CONFIG_ANSWER, HELLO, HELLO_ANSWER, frame
from fake_board import FakeBoard
from zantry_library import Library

OK, NO_UNIT, NO_ANSWER = 0, 16, 26
GREET_MS = 500


def greeting(version=1, ahead=0):
    return lambda seq: frame(HELLO_ANSWER, seq + ahead, bytes([version, 7, 0, 0, 0]))


def settings(result=0, ahead=0):
    return lambda seq: frame(CONFIG_ANSWER, seq + ahead, bytes([result]))


# name, the board's answer to a greeting and to settings, by the frame's number; the open's status
# and the journal's line for the port.
CASES = [
    ("answers right", greeting(), settings(), OK, "event=settings_accepted"),
    ("another protocol version", greeting(version=2), settings(), NO_ANSWER,
     "event=wrong_answer version=2 expected=1"),
    ("the settings refused", greeting(), settings(result=1), NO_ANSWER, "event=settings_refused"),
    ("the greeting answered with the next number", greeting(ahead=1), settings(), NO_ANSWER,
     f"event=no_answer waited_ms={GREET_MS}"),
    ("the settings answered with the next number", greeting(), settings(ahead=1), NO_ANSWER,
     "event=settings_unanswered"),
]


class AnsweringBoard(FakeBoard):
    def __init__(self, hello, config):
        self.hello, self.config = hello, config
        super().__init__()

    def answer(self, kind, seq, payload):
        return self.hello(seq) if kind == HELLO else self.config(seq) if kind == CONFIG else b""


def test_a_board_that_answers_wrongly_is_not_used(request):
    work, library = request.config.getoption("--work-dir"), request.config.getoption("--library")
    if not work or not library:
        pytest.fail("the serial units' tests need --library and --work-dir")
    boards = [AnsweringBoard(hello, config) for _, hello, config, _, _ in CASES]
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
    for (name, _, _, status, event), board, (got_status, handle) in zip(CASES, boards, got):
        assert got_status == status, f"{name}: open status {got_status}"
        assert (handle != 0) == (status == OK), f"{name}: handle {handle}"
        assert any(f"port={board.name} {event}" in line for line in lines), f"{name}: no '{event}' in the journal"
    assert lib.close(got[0][1]) == OK, "close"
