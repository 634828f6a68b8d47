"""Writes the CRSF reply parser fuzzer's seeds, seeds/crsf_reply_fuzzer/*.bin: what a module sends
back, our own frames read back on a single-wire pin (from the golden frames the encoders are tested
against) and garbage around them. Run again after changing it:
    python3 tests/fuzz/crsf_reply_seeds.py"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from radio_frames import crc8  # noqa: E402
from seed_files import write_seeds  # noqa: E402


def frame(start, kind, payload):
    body = bytes([kind]) + bytes(payload)
    return bytes([start, len(body) + 1]) + body + bytes([crc8(body)])


def golden(name):
    with open(os.path.join(HERE, "..", "component", "radio", "golden_frames.txt"), encoding="utf-8") as file:
        for line in file:
            fields = line.split()
            if len(fields) == 4 and not line.startswith("#") and fields[1] == name:
                return bytes.fromhex(fields[3])
    raise KeyError(name)


# Uplink RSSI 70/80 dBm below 0, quality 98 %, SNR -3, antenna 0, RF mode 5, power 2, downlink 60, 100 %, 7.
LINK = frame(0xEA, 0x14, [70, 80, 98, 0xFD, 0, 5, 2, 60, 100, 7])
SEEDS = {
    "link": LINK,
    "echo": golden("model-3") + golden("neutral") + LINK + golden("ends"),
    "garbage": bytes([0x00, 0xC8, 0xEA, 0x01, 0xC8, 0x3F, 0xC8, 0x3E, 0x14]) + LINK[:-1] + bytes([LINK[-1] ^ 1]) + LINK,
    "newer": frame(0xC8, 0x14, [90, 90, 50, 10, 1, 7, 3, 80, 60, 2, 9, 9]) + frame(0xEA, 0x29, b"ELRS\0" + bytes(14)),
}

write_seeds("crsf_reply_fuzzer", {name + ".bin": data for name, data in SEEDS.items()})
