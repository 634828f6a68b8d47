"""The rig as a pytest plugin (pytest -p rig.plugin): options, the basic marker, one group's
display and prefix per test module, and a case per test whose programs are always stopped and
whose files and a screenshot are kept when it fails."""

import os
import pkgutil
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))


def rewrite_helpers():
    """Marks every module on the tests' Python path (tests/python-path.txt) for pytest's assertion
    rewriting, before the first of them loads, so a helper's failing assert shows its values as a
    test's does. The modules loaded already, this one's package among them, are left out."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
    with open(os.path.join(root, "tests", "python-path.txt")) as listing:
        folders = [os.path.join(root, line.strip()) for line in listing if line.strip() and not line.startswith("#")]
    names = []
    for found in pkgutil.iter_modules(folders):
        names.append(found.name)
        if found.ispkg:
            names += [found.name + "." + m.name for m in pkgutil.iter_modules([os.path.join(found.module_finder.path,
                                                                                             found.name)])]
    pytest.register_assert_rewrite(*[n for n in names if n not in sys.modules])


rewrite_helpers()

# Only now, so that these are rewritten too.
from rig.group import Group, case_name
from rig.processes import tear_down_on_signals


def pytest_addoption(parser):
    rig = parser.getgroup("rig")
    rig.addoption("--build-dir", help="the preset's build folder, e.g. build/win32")
    rig.addoption("--arch", choices=("win32", "win64"), help="the build's architecture")
    rig.addoption("--budget", type=int, default=270,
                  help="seconds before the group tears down and fails (under ctest's TIMEOUT of 300 s)")


def pytest_configure(config):
    config.addinivalue_line("markers", "basic: the basic path, run on the 64-bit build too")
    if config.getoption("--build-dir"):
        tear_down_on_signals(config.getoption("--budget"))


@pytest.fixture(scope="module")
def group(request):
    """The group's display and prefix, named after its module, however pytest was started."""
    config = request.config
    build_dir, arch = config.getoption("--build-dir"), config.getoption("--arch")
    if not build_dir or not arch:
        pytest.fail("the rig needs --build-dir and --arch")
    with Group(build_dir, arch, request.module.__name__.rpartition(".")[2]) as g:
        yield g


@pytest.fixture
def case(group, request):
    with group.case(case_name(request.node.name)) as c:
        request.node.rig_case = c  # for the report, even when a fixture built on it fails
        yield c


@pytest.fixture
def desktop(group):
    return group.desktop


@pytest.fixture
def drevon(case):
    """Starts Drevon: drevon(units=..., pads=..., pad_faults=..., zantry=..., exe=..., wait=True)."""
    return case.start_drevon


@pytest.fixture
def app(case):
    """Drevon with the stand-in's four units and one controller, its dialog up."""
    return case.start_drevon()


@pytest.fixture
def fixture_dialog(case):
    """Starts the rig's own dialog: fixture_dialog()."""
    return case.start_fixture


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A case that fails, in its test or in starting its programs, leaves a screenshot beside its
    files, taken before its programs stop."""
    outcome = yield
    report = outcome.get_result()
    case = getattr(item, "rig_case", None)
    if report.failed and call.when in ("setup", "call") and case is not None:
        try:
            shot = case.screenshot("failure")
        except Exception as e:  # the display may be what failed
            shot = "none (%s)" % e
        report.sections.append(("rig", "screenshot: %s\nfiles: %s" % (shot, case.dir)))
