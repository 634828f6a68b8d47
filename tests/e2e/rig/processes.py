"""Everything the rig starts, each in a process group of its own, stopped by process id."""

import glob
import os
import signal
import subprocess


def process_of(launcher, name):
    """The process called name in the session of the launcher (which started that session). For a
    64-bit program Wine's start.exe hands it to a process of its own, no longer its child."""
    for stat in glob.glob("/proc/[0-9]*/stat"):
        try:
            with open(stat) as f:
                text = f.read()
        except OSError:
            continue
        comm = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        if comm == name[:15] and int(fields[3]) == launcher:
            return int(stat.split("/")[2])
    return None


class Processes:
    """Everything the rig starts, stopped in reverse order by process id (and process group)."""

    def __init__(self):
        self._started = []

    def start(self, argv, env, log, **kwargs):
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                start_new_session=True, **kwargs)
        self._started.append(proc)
        return proc

    def stop(self, proc):
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(2)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                proc.wait(2)

    def stop_all(self):
        while self._started:
            self.stop(self._started.pop())


class Interrupted(KeyboardInterrupt):
    """ctest's stop or the time budget: like Ctrl+C, it ends the run and its teardown runs."""


def tear_down_on_signals(budget):
    """Turns ctest's stop and the run's own time budget into an exception, so that the teardown
    runs before ctest's timeout would kill the driver outright."""
    def interrupt(signum, _frame):
        raise Interrupted("signal %d" % signum)
    signal.signal(signal.SIGTERM, interrupt)
    signal.signal(signal.SIGALRM, interrupt)
    signal.alarm(budget)
