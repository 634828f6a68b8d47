"""The simulated board, the firmware it runs and the library under test, given on the command line."""

import pytest


def pytest_addoption(parser):
    board = parser.getgroup("board")
    board.addoption("--board-sim", help="the simulated board, board-sim")
    board.addoption("--elf", help="the firmware's ELF")
    board.addoption("--library", help="the host build of the library (serial_unit_test.py, serial_answer_test.py)")
    board.addoption("--work-dir", help="where the library's journal goes (serial_unit_test.py, serial_answer_test.py)")


@pytest.fixture(scope="session")
def board_files(request):
    """(board-sim, firmware ELF)."""
    sim, elf = request.config.getoption("--board-sim"), request.config.getoption("--elf")
    if not sim or not elf:
        pytest.fail("the board's tests need --board-sim and --elf")
    return sim, elf
