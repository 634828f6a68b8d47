"""The library under test and where its journal goes, given on the command line."""


def pytest_addoption(parser):
    radio = parser.getgroup("radio")
    radio.addoption("--library", help="the host build of the library (radio_unit_test.py)")
    radio.addoption("--work-dir", help="where the library's journal goes (radio_unit_test.py)")
