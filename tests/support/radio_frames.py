"""Our own decoder of the frames the CRSF and SBUS units send: splits a byte stream into frames,
checks each one's CRCs, flags and end byte, and turns the 16 channels into values and microseconds
as the receivers do. Written from the public definitions of both protocols, apart from the library's
encoders, so the two check each other.

    splitter = CrsfSplitter()            # or SbusSplitter()
    for frame in splitter.feed(data):    # bytes as read, in any pieces
        frame.widths_us()
    splitter.skipped, splitter.bad       # bytes outside any frame, frames refused
"""

CRSF_SYNC = 0xC8
CRSF_CHANNELS = 0x16
CRSF_COMMAND = 0x32
CRSF_MODULE, CRSF_RADIO = 0xEE, 0xEA
CRSF_MIN_LENGTH, CRSF_MAX_LENGTH = 2, 62
FRAME_POLYNOMIAL, COMMAND_POLYNOMIAL = 0xD5, 0xBA

SBUS_START, SBUS_END, SBUS_SIZE = 0x0F, 0x00, 25
SBUS_FRAME_LOST, SBUS_FAILSAFE = 1 << 2, 1 << 3

CHANNELS = 16
CENTRE_VALUE = 992


def crc8(data, polynomial=FRAME_POLYNOMIAL):
    """CRC-8 as CRSF computes it: most significant bit first, from 0, nothing reflected."""
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ polynomial) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def unpack_channels(packed):
    """16 values of 11 bits, least significant bit first, out of 22 bytes."""
    if len(packed) != 22:
        raise ValueError(f"{len(packed)} bytes of channels, not 22")
    bits = int.from_bytes(packed, "little")
    return [(bits >> (11 * i)) & 0x7FF for i in range(CHANNELS)]


def truncated_us(value):
    """The width a receiver that truncates takes from a value (EdgeTX, Betaflight): C's division."""
    offset = (value - CENTRE_VALUE) * 5
    return 1500 + (abs(offset) // 8) * (1 if offset >= 0 else -1)


class CrsfFrame:
    def __init__(self, data):
        self.data = bytes(data)
        self.start, self.length, self.type = data[0], data[1], data[2]
        self.payload = self.data[3:-1]

    def ticks(self):
        if self.type != CRSF_CHANNELS or len(self.payload) != 22:
            raise ValueError(f"frame type {self.type:#04x} with {len(self.payload)} bytes is not channels")
        return unpack_channels(self.payload)

    def widths_us(self):
        """The exact inverse of round((us - 1500) * 8 / 5) + 992, as a float."""
        return [1500 + (t - CENTRE_VALUE) * 5 / 8 for t in self.ticks()]

    def model_id(self):
        """The model of a model-select command, once its layout and inner CRC are checked."""
        command = self.data[2:-2]
        if self.type != CRSF_COMMAND or len(command) != 6 or command[1:5] != bytes([CRSF_MODULE, CRSF_RADIO, 0x10, 0x05]):
            raise ValueError(f"not a model-select command: {self.data.hex()}")
        if crc8(command, COMMAND_POLYNOMIAL) != self.data[-2]:
            raise ValueError(f"bad command CRC: {self.data.hex()}")
        return command[5]


class SbusFrame:
    def __init__(self, data):
        self.data = bytes(data)
        self.flags = data[23]

    def values(self):
        return unpack_channels(self.data[1:23])

    def widths_us(self):
        """As EdgeTX's trainer input reads them: trunc((v - 992) * 5 / 8) from the centre."""
        return [truncated_us(v) for v in self.values()]

    def frame_lost(self):
        return bool(self.flags & SBUS_FRAME_LOST)

    def failsafe(self):
        return bool(self.flags & SBUS_FAILSAFE)


class _Splitter:
    """Frames out of a stream fed in any pieces; a partial frame waits for the next feed."""

    def __init__(self):
        self.buffer = bytearray()
        self.skipped = 0  # bytes outside any frame
        self.bad = []  # (reason, bytes) of frames refused

    def feed(self, data):
        self.buffer += data
        frames = []
        while self.buffer:
            result = self._take()
            if result is None:
                break
            if result:
                frames.append(result)
        return frames

    def _skip(self, reason=None):
        if reason:
            self.bad.append((reason, bytes(self.buffer[: self._size()])))
        self.skipped += 1
        del self.buffer[0]
        return False


class CrsfSplitter(_Splitter):
    """Frames that start 0xC8 with a length in 2..62 and a good CRC."""

    def _size(self):
        return self.buffer[1] + 2 if len(self.buffer) > 1 else 1

    def _take(self):
        if self.buffer[0] != CRSF_SYNC:
            return self._skip()
        if len(self.buffer) < 2:
            return None
        length = self.buffer[1]
        if not CRSF_MIN_LENGTH <= length <= CRSF_MAX_LENGTH:
            return self._skip(f"length {length}")
        if len(self.buffer) < length + 2:
            return None
        frame = bytes(self.buffer[: length + 2])
        if crc8(frame[2:-1]) != frame[-1]:
            return self._skip("CRC")
        del self.buffer[: length + 2]
        return CrsfFrame(frame)


class SbusSplitter(_Splitter):
    """25-byte frames from 0x0F to an end byte of exactly 0x00."""

    def _size(self):
        return SBUS_SIZE

    def _take(self):
        if self.buffer[0] != SBUS_START:
            return self._skip()
        if len(self.buffer) < SBUS_SIZE:
            return None
        if self.buffer[SBUS_SIZE - 1] != SBUS_END:
            return self._skip(f"end byte {self.buffer[SBUS_SIZE - 1]:#04x}")
        frame = bytes(self.buffer[:SBUS_SIZE])
        del self.buffer[:SBUS_SIZE]
        return SbusFrame(frame)
