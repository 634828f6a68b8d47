"""Our decoder of CRSF and SBUS frames (tests/support/radio_frames.py) against the golden frames the
C++ encoders' tests hold the library to, so a frame the library sends is a frame the end-to-end
checks read.
    RADIO_GOLDEN_FRAMES=golden_frames.txt PYTHONPATH=$(bash scripts/python-path.sh) pytest-3 radio_frames_test.py"""

import os
import random

import pytest
from radio_frames import CrsfSplitter, SbusSplitter, crc8, truncated_us, unpack_channels


def golden(kind):
    __tracebackhide__ = True
    path = os.environ.get("RADIO_GOLDEN_FRAMES", os.path.join(os.path.dirname(__file__), "golden_frames.txt"))
    frames = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            if line.strip() and not line.startswith("#"):
                k, name, values, data = line.split()
                if k == kind:
                    frames.append((name, [int(v) for v in values.split(",")], bytes.fromhex(data)))
    assert frames, f"no golden frames of kind {kind}"
    return frames


def expected_width(width):
    """What 11 bits can carry of a width: 880..2159 µs."""
    return min(max(width, 880), 2159)


def test_check_values_of_both_crcs():
    assert crc8(b"123456789") == 0xBC
    assert crc8(b"123456789", 0xBA) == 0x20


def test_crsf_channels_come_back_within_a_microsecond():
    splitter = CrsfSplitter()
    frames = golden("crsf")
    for name, widths, data in frames:
        (frame,) = splitter.feed(data)
        assert frame.length == 24 and frame.type == 0x16, name
        for width, back, ticks in zip(widths, frame.widths_us(), frame.ticks()):
            assert abs(back - expected_width(width)) <= 0.5, (name, width)
            assert abs(truncated_us(ticks) - expected_width(width)) <= 1, (name, width)
    assert splitter.skipped == 0 and not splitter.bad


def test_sbus_channels_come_back_exactly_as_edgetx_reads_them():
    splitter = SbusSplitter()
    for name, widths, data in golden("sbus"):
        (frame,) = splitter.feed(data)
        assert not frame.frame_lost() and not frame.failsafe() and frame.flags == 0, name
        assert frame.widths_us() == [expected_width(w) for w in widths], name
    assert splitter.skipped == 0 and not splitter.bad


def test_model_select_carries_its_model():
    for name, (model,), data in golden("crsf-model"):
        (frame,) = CrsfSplitter().feed(data)
        assert frame.model_id() == model, name


def test_betaflights_captured_frames_unpack_to_their_ticks():
    for name, ticks, data in golden("crsf-ticks"):
        assert unpack_channels(data[3:25]) == ticks, name
        assert crc8(data[2:25]) == data[25], name


def test_a_stream_in_pieces_with_garbage_between_frames():
    frames = [data for _, _, data in golden("crsf") + golden("crsf-model")]
    garbage = bytes([0x00, 0xC8, 0x63, 0x16, 0xC8])
    stream = garbage + b"".join(frames) + garbage + frames[0]
    pieces = random.Random(22)
    splitter, found, at = CrsfSplitter(), [], 0
    while at < len(stream):
        step = pieces.randint(1, 30)
        found += splitter.feed(stream[at : at + step])
        at += step
    assert [f.data for f in found] == frames + [frames[0]]
    assert splitter.skipped == 2 * len(garbage)


@pytest.mark.parametrize(
    "kind, fault, reason",
    [
        ("crsf", lambda d: d[:-1] + bytes([d[-1] ^ 1]), "CRC"),
        ("crsf", lambda d: d[:1] + bytes([63]) + d[2:], "length 63"),
        ("sbus", lambda d: d[:-1] + b"\x04", "end byte 0x04"),
    ],
)
def test_a_broken_frame_is_refused_with_its_reason(kind, fault, reason):
    name, _, data = golden(kind)[0]
    splitter = CrsfSplitter() if kind == "crsf" else SbusSplitter()
    assert splitter.feed(fault(data)) == [], name
    assert splitter.bad and splitter.bad[0][0] == reason


def test_sbus_flags_are_read():
    _, _, data = golden("sbus")[0]
    (frame,) = SbusSplitter().feed(data[:23] + bytes([0x0C]) + data[24:])
    assert frame.frame_lost() and frame.failsafe()


def test_a_broken_model_select_is_refused():
    _, _, data = golden("crsf-model")[0]
    broken = bytearray(data)
    broken[-2] ^= 1
    broken[-1] = crc8(broken[2:-1])
    (frame,) = CrsfSplitter().feed(bytes(broken))
    with pytest.raises(ValueError, match="command CRC"):
        frame.model_id()
