"""The library's five entries for the Python tests, through ctypes (host build)."""

import ctypes
import time


class Library:
    def __init__(self, path):
        self.dll = ctypes.CDLL(path)

    def timed(self, call, *args):
        start = time.monotonic()
        status = call(*args)
        return status, time.monotonic() - start

    def open(self):
        handle = ctypes.c_uint32(0xDEADBEEF)
        status = self.dll.TxOpen(ctypes.byref(handle), 0, 0)
        return status, handle.value

    def info(self, handle):
        record = (ctypes.c_uint8 * 196)()
        record[0] = 196
        status = self.dll.TxGetInfo(handle, record)
        return status, bytes(record)

    def command(self, handle, code):
        return self.timed(self.dll.TxCommand, handle, code, 0)

    def boost(self, handle, on):
        return self.timed(self.dll.TxBoost, handle, on)

    def close(self, handle):
        return self.dll.TxClose(handle, 0)
