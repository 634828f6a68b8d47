"""The rescan storm's length, given on its command line."""


def pytest_addoption(parser):
    parser.addoption("--rescans", type=int, default=1000, help="rescans in the storm (default 1000)")
