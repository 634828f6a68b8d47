"""Boards of a test's own on raw ptys, for what the simulated board never does: answers of another
version, with another sequence number, or no reading at all."""

import os
import pty
import threading
import tty

from board_sim import SYNC, crc8


class FakeBoard:
    """Hands each whole frame with a good checksum that the library sends to answer(), and sends
    back the bytes it gives; reads no more once it gives None."""

    def __init__(self):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.name = os.ttyname(slave)
        self.slave = slave  # kept open, so the pty stays
        threading.Thread(target=self._serve, daemon=True).start()

    def answer(self, kind, seq, payload):
        raise NotImplementedError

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
                reply = self.answer(body[0], body[1], body[3:])
                if reply is None:
                    return
                os.write(self.master, reply)
