"""The rig's failures and bounded waits."""

import time


# The most a set-up step may take (a display, its window manager, a program's first window): a
# loaded two-core machine takes several times a quiet one's few seconds.
SETUP_SECONDS = 60
# The most the program may take to get from one tick to the next when a check waits for it.
SETTLE_SECONDS = 10


class Failure(Exception):
    pass


# For the programs run with plain python (the soak, the benchmark), where an assert shows no values;
# a test module asserts.
def check(condition, message):
    __tracebackhide__ = True
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    __tracebackhide__ = True
    if actual != expected:
        raise Failure("%s: expected %r, got %r" % (what, expected, actual))


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it gives a true value, which is returned; fails after timeout."""
    __tracebackhide__ = True
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)
