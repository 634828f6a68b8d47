"""A unit's receiving end for the benchmark: a raw pty that is read as fast as the library writes,
so the library's writes never wait, its bytes split into frames and the channel frames stamped on
the journals' clock, to tell the rate the feed kept."""

import bisect
import os
import pty
import select
import threading
import tty

from rig.journals import now


class DrainedPort:
    def __init__(self, splitter, is_channels):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.pty = os.ttyname(self.slave)
        self.splitter = splitter
        self.is_channels = is_channels
        self.times = []  # when each channel frame came
        self._running = True
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        while self._running:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 4096)
            except OSError:
                return
            came = now()
            count = sum(1 for frame in self.splitter.feed(data) if self.is_channels(frame))
            self.times.extend([came] * count)

    def rate(self, begin, end):
        """Channel frames a second that came in [begin, end)."""
        times = list(self.times)
        return (bisect.bisect_left(times, end) - bisect.bisect_left(times, begin)) / (end - begin)

    def stop(self):
        self._running = False
        self._thread.join()
        os.close(self.master)
        os.close(self.slave)
