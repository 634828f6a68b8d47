"""Boards of a test's own on raw ptys, for what the simulated board never does: answers of another
version, with another sequence number, a flood of status frames, or no reading at all."""

import os
import pty
import threading
import time
import tty

from board_sim import HELLO, STATUS, STATUS_GREETED, STATUS_PERIOD_S, SYNC, crc8, frame

FLOOD = 0.0  # status frames back to back, as fast as the serial line would carry them
BURST = 10  # a flood's status frames a write
BURST_S = BURST * 7 * 10 / 115200  # their time on the line: 7 bytes of 10 bits each


class FakeBoard:
    """Hands each whole frame with a good checksum that the library sends to answer(), and sends
    back the bytes it gives; reads no more once it gives None. Sends a status frame every
    status_every seconds from the start, greeted once a greeting has come; none with None, as a
    version-1 board."""

    def __init__(self, status_every=STATUS_PERIOD_S):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.name = os.ttyname(slave)
        self.slave = slave  # kept open, so the pty stays
        self.flags, self.last_seq = 0, 0
        self.write_lock = threading.Lock()  # the answers and the status frames each go out whole
        threading.Thread(target=self._serve, daemon=True).start()
        if status_every is not None:
            threading.Thread(target=self._tell_status, args=(status_every,), daemon=True).start()

    def answer(self, kind, seq, payload):
        raise NotImplementedError

    def send(self, data):
        with self.write_lock:
            os.write(self.master, data)

    def _serve(self):
        data = b""
        while True:
            data += os.read(self.master, 64)
            while data and (data[0] != SYNC or len(data) >= 5 and len(data) >= 5 + data[3]):
                if data[0] != SYNC:
                    data = data[1:]
                    continue
                size = data[3]
                body, check, data = data[1:4 + size], data[4 + size], data[5 + size:]
                if crc8(body) != check:
                    continue
                if body[0] == HELLO:
                    self.flags = STATUS_GREETED
                self.last_seq = body[1]
                reply = self.answer(body[0], body[1], body[3:])
                if reply is None:
                    return
                self.send(reply)

    def _tell_status(self, every):
        count = 0
        while True:
            burst = b""
            for _ in range(BURST if every == FLOOD else 1):
                burst += frame(STATUS, count, bytes([self.flags, self.last_seq]))
                count += 1
            self.send(burst)
            time.sleep(every or BURST_S)
