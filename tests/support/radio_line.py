"""A CRSF or SBUS receiver of a test's own on a raw pty: every frame the library sends there, with
when it came, split and checked by radio_frames; what a module sends back, written on request; and
the line settings the library left on the pty, read back with termios."""

import os
import pty
import select
import termios
import threading
import time
import tty


class RadioLine:
    def __init__(self, splitter, clock=time.monotonic):
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.pty = os.ttyname(self.slave)
        self.splitter = splitter
        self.frames = []  # (clock() as it came, frame)
        self._clock = clock
        self._lock = threading.Lock()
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
            came = self._clock()
            with self._lock:
                self.frames += [(came, frame) for frame in self.splitter.feed(data)]

    def mark(self):
        with self._lock:
            return len(self.frames)

    def since(self, mark=0):
        with self._lock:
            return list(self.frames[mark:])

    def wait(self, predicate, after=0, timeout=1.0):
        """The first (time, frame) from after on that predicate takes, or None after timeout."""
        deadline = time.monotonic() + timeout
        while True:
            for came, frame in self.since(after):
                if predicate(frame):
                    return came, frame
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.005)

    def rate(self, begin, end, predicate):
        """Frames a second that predicate takes among those that came in [begin, end)."""
        with self._lock:
            return sum(1 for came, frame in self.frames if begin <= came < end and predicate(frame)) / (end - begin)

    def write(self, data):
        os.write(self.master, data)

    def line(self):
        """(data bits, parity "N"/"E"/"O", stop bits, output speed constant) as the tty holds them."""
        cflag, ospeed = termios.tcgetattr(self.slave)[2], termios.tcgetattr(self.slave)[5]
        parity = "N" if not cflag & termios.PARENB else ("O" if cflag & termios.PARODD else "E")
        bits = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[cflag & termios.CSIZE]
        return bits, parity, 2 if cflag & termios.CSTOPB else 1, ospeed

    def stop(self):
        """Closes the pty, as a USB adapter pulled out: the library's writes fail from now on."""
        self._running = False
        self._thread.join()
        os.close(self.master)
        os.close(self.slave)
