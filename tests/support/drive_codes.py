"""What a drive code means, read from the one header that defines it for the library, the field
model and the firmware (drivecode/DriveCodes.h), so that no test keeps a copy of its own."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "drivecode",
                      "DriveCodes.h")


def _constant(text, name):
    found = re.search(r"\b%s = (\d+);" % name, text)
    if not found:
        raise RuntimeError("%s: no %s" % (HEADER, name))
    return int(found.group(1))


def _read():
    with open(HEADER, encoding="utf-8") as f:
        text = f.read()
    table = re.search(r"\bDEFLECTIONS\[DRIVE_DIRECTIONS\] = \{(.*?)\};", text, re.S)
    if not table:
        raise RuntimeError("%s: no DEFLECTIONS table" % HEADER)
    rows = [(int(t), int(s)) for t, s in re.findall(r"\{(-?\d+), (-?\d+)\}", table.group(1))]
    if len(rows) != _constant(text, "DRIVE_DIRECTIONS"):
        raise RuntimeError("%s: DEFLECTIONS has %d rows" % (HEADER, len(rows)))
    return _constant(text, "DRIVE_CODE_STOP"), dict(enumerate(rows))


# The stop code, and each direction code's (throttle, steering): +1 forward or right, -1 back or left.
STOP, DEFLECTIONS = _read()


def code_for(throttle, steering):
    """The direction code that moves this way."""
    return next(code for code, deflection in DEFLECTIONS.items() if deflection == (throttle, steering))


def name(code):
    """"forward", "back-left", "stop", ...; the number itself for a code that is none of them."""
    if code == STOP:
        return "stop"
    if code not in DEFLECTIONS:
        return str(code)
    throttle, steering = DEFLECTIONS[code]
    words = [{1: "forward", -1: "back"}.get(throttle), {1: "right", -1: "left"}.get(steering)]
    return "-".join(word for word in words if word)
