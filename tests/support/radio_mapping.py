"""What a receiver should read from a CRSF or SBUS unit for a drive code and boost, from the
channel mapping the unit was set to, and whether a decoded frame (radio_frames) reads so."""

from drive_codes import DEFLECTIONS
from radio_frames import CRSF_CHANNELS, CRSF_COMMAND

# The library's mapping out of the box: end points and centre with reversed, for steering and for
# throttle; the throttle's levels without and with boost; the steering and throttle channels.
DEFAULT_MAP = {"steering": (988, 1500, 2012, False), "throttle": (988, 1500, 2012, False), "levels": (50, 100),
               "channels": (1, 2)}
NEUTRAL = [1500] * 16


def _width(ends, direction, percent):
    low, centre, high, reversed_ = ends
    direction = -direction if reversed_ else direction
    if direction > 0:
        return centre + (high - centre) * percent // 100
    return centre - (centre - low) * percent // 100 if direction < 0 else centre


def expected(mapping, code, boost):
    """The 16 widths a receiver should read for a drive code and boost (0 or 1)."""
    throttle, steering = DEFLECTIONS.get(code, (0, 0))
    widths = [1500] * 16
    widths[mapping["channels"][0] - 1] = _width(mapping["steering"], steering, 100)
    widths[mapping["channels"][1] - 1] = _width(mapping["throttle"], throttle, mapping["levels"][boost])
    return widths


def channels(frame):
    """An SBUS frame, or a CRSF channels frame."""
    return getattr(frame, "type", CRSF_CHANNELS) == CRSF_CHANNELS


def model_select(frame):
    return getattr(frame, "type", None) == CRSF_COMMAND


def reads(frame, widths):
    """CRSF rounds a width to the nearest value, SBUS so that EdgeTX reads it back exactly."""
    return channels(frame) and all(abs(got - want) <= 0.5 for got, want in zip(frame.widths_us(), widths))
