"""The serial unit's side for tests: its frames, and a simulated board (board-sim running the
firmware's ELF) with a pty to talk to and the PPM frames it puts out."""

import os
import select
import signal
import subprocess
import termios
import threading
import time
import tty

SYNC = 0xA5
PROTOCOL_VERSION = 2
HELLO, CONFIG, COMMAND, BOOST, NEUTRAL = 0x01, 0x02, 0x03, 0x04, 0x05
HELLO_ANSWER, CONFIG_ANSWER, STATUS = 0x81, 0x82, 0x83
STATUS_GREETED, STATUS_FAILSAFE = 1, 2
STATUS_PERIOD_S = 0.1


def crc8(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def frame(kind, seq, payload=b""):
    body = bytes([kind, seq & 0xFF, len(payload)]) + bytes(payload)
    return bytes([SYNC]) + body + bytes([crc8(body)])


def config_payload(steering=(1000, 1500, 2000), throttle=(1000, 1500, 2000), flags=0, normal=50, boost=100,
                   channels=(0, 1)):
    words = b"".join(v.to_bytes(2, "little") for v in steering + throttle)
    return words + bytes([flags, normal, boost, channels[0], channels[1]])


class PpmFrame:
    def __init__(self, words):
        self.board_ms = int(words[1])
        self.idle = words[2]
        self.length_us, self.shortest_pulse_us, self.longest_pulse_us = map(int, words[3:6])
        self.widths = [int(w) for w in words[6:14]]


class Board:
    """board-sim behind a pty opened raw; every PPM frame, LED change, long rest of the PPM pin and
    reset it prints is kept."""

    def __init__(self, sim, elf, serial_number=None):
        args = [sim, elf] + ([str(serial_number)] if serial_number is not None else [])
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.frames, self.leds = [], []
        self.rests, self.resets = [], []  # (board ms at its end, level, us); board ms
        self.led_cycles = []  # (board cycle, value, board cycle of the last byte taken in), as leds
        self.lock = threading.Condition()
        self.pty = None
        for line in self.proc.stdout:
            if line.startswith("pty "):
                self.pty = line.split()[1]
                break
        if not self.pty:
            raise RuntimeError("board-sim gave no pty")
        threading.Thread(target=self._read, daemon=True).start()
        self.fd = None
        self.seq = 0
        self.received = b""  # what the board sent that no read_frame has taken yet

    def _read(self):
        for line in self.proc.stdout:
            words = line.split()
            with self.lock:
                if words[:1] == ["frame"]:
                    self.frames.append(PpmFrame(words))
                elif words[:1] == ["led"]:
                    self.leds.append((int(words[1]), int(words[2])))
                    self.led_cycles.append((int(words[3]), int(words[2]), int(words[4])))
                elif words[:1] == ["rest"]:
                    self.rests.append(tuple(int(w) for w in words[1:4]))
                elif words[:1] == ["reset"]:
                    self.resets.append(int(words[1]))
                self.lock.notify_all()

    def open(self):
        self.fd = os.open(self.pty, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        attrs = termios.tcgetattr(self.fd)
        attrs[4] = attrs[5] = termios.B115200
        termios.tcsetattr(self.fd, termios.TCSANOW, attrs)

    def send(self, kind, payload=b"", seq=None):
        if seq is None:
            self.seq = (self.seq + 1) & 0xFF
            seq = self.seq
        os.write(self.fd, frame(kind, seq, payload))
        return seq

    def read_frame(self, timeout=1.0, kinds=(HELLO_ANSWER, CONFIG_ANSWER)):
        """The next whole frame from the board of one of kinds, as (type, seq, payload), or None; the
        frames of other kinds before it are passed over."""
        deadline = time.monotonic() + timeout
        while True:
            found = self._next_frame()
            while found is not None:
                if found[0] in kinds:
                    return found
                found = self._next_frame()
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], remaining)
            if ready:
                self.received += os.read(self.fd, 64)

    def _next_frame(self):
        """The next whole frame with a good checksum among the bytes received, taken out of them;
        None while there is none."""
        data = self.received
        while True:
            start = data.find(bytes([SYNC]))
            data = data[start:] if start >= 0 else b""
            if len(data) < 5 or len(data) < 5 + data[3]:
                self.received = data
                return None
            size = data[3]
            body = data[1:4 + size]
            if crc8(body) == data[4 + size]:
                self.received = data[5 + size:]
                return body[0], body[1], body[3:]
            data = data[1:]

    def greet(self):
        seq = self.send(HELLO, seq=0)
        self.seq = 0
        return seq, self.read_frame()

    def wait_frame(self, predicate, timeout=1.0, after=0):
        """The first PPM frame, from index after on, that satisfies predicate; None at the timeout."""
        deadline = time.monotonic() + timeout
        with self.lock:
            index = after
            while True:
                while index < len(self.frames):
                    if predicate(self.frames[index]):
                        return self.frames[index]
                    index += 1
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self.lock.wait(remaining)

    def mark(self):
        with self.lock:
            return len(self.frames), len(self.leds)

    def wait_led(self, value, after, timeout=1.0, since_ms=-1):
        """Board time of the first LED change to value, from index after on and later than since_ms."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for ms, v in self.leds[after:]:
                    if v == value and ms > since_ms:
                        return ms
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self.lock.wait(remaining)

    def reset(self, timeout=1.0):
        """Presses the reset button; the board time of the reset, or None."""
        with self.lock:
            count = len(self.resets)
        self.proc.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + timeout
        with self.lock:
            while len(self.resets) == count:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    return None
                self.lock.wait(remaining)
            return self.resets[count]

    def pause(self):
        """Stops the board dead, its port left open, as a board that has hung or lost its power."""
        self.proc.send_signal(signal.SIGSTOP)

    def resume(self):
        self.proc.send_signal(signal.SIGCONT)

    def stop(self):
        if self.fd is not None:
            os.close(self.fd)
        self.proc.kill()
        self.proc.wait()
