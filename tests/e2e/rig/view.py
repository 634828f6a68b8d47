"""The probe's reading of the program's windows, the program's own texts, and its control ids,
read from res/resource.h."""

import os
import re

from rig.prefix import ROOT

MAIN_TITLE = "Drevon - RevorEvudedudu with JoyPad"
ABOUT_TITLE = "バージョン情報 Drevon"
FIELD_TITLE = "Zantry field"          # the stand-in's field view (ZANTRY_FIELD=1)
NOTICE_TITLE = "ZantryLib settings"   # the stand-in's window for problems with its settings
NO_JOY_TEXT = "[ no Joy device enabled ]"
JOY_ERROR_TEXT = "Joy Initialyze Error\r\nmaybe Joy device is not active currentry"
BANDS = (27, 35, 45, 57)
IDOK = 1


def read_ids(path):
    """The #define'd numbers of a resource header, by name."""
    with open(path) as f:
        return {m.group(1): int(m.group(2)) for m in re.finditer(r"^#define\s+(ID\w+)\s+(\d+)\s*$", f.read(), re.M)}


_IDS = read_ids(os.path.join(ROOT, "res", "resource.h"))
IDC_BAND_LIST = _IDS["IDC_BAND_LIST"]
IDC_RESCAN = _IDS["IDC_RESCAN"]
IDC_JOY_NAME = _IDS["IDC_JOY_NAME"]
IDC_LOG_LIST = _IDS["IDC_LOG_LIST"]


class View:
    """One reading of the program's windows by the probe."""

    def __init__(self, data):
        self.data = data
        self.windows = data.get("windows", [])

    @property
    def found(self):
        return self.data.get("found", False)

    def window(self, title):
        for w in self.windows:
            if w["visible"] and w["title"] == title:
                return w
        return None

    @property
    def main(self):
        for w in self.windows:
            if w["hwnd"] == self.data.get("main"):
                return w
        return None

    def control(self, ident, window=None):
        window = window or self.main
        for c in window["controls"] if window else []:
            if c["id"] == ident:
                return c
        return None

    @property
    def joy_name(self):
        return self.control(IDC_JOY_NAME)["text"]

    @property
    def rows(self):
        """(freq, status, checked) of every band row."""
        return [(r["texts"][0], r["texts"][1], r["state_image"] == 2) for r in self.control(IDC_BAND_LIST)["rows"]]

    @property
    def log(self):
        return self.control(IDC_LOG_LIST)["items"]

    @property
    def selected(self):
        return self.control(IDC_LOG_LIST)["selected"]

    def message_box(self):
        """The open message box (a dialog of the process other than the main one and the About box)."""
        for w in self.windows:
            if w["visible"] and w["hwnd"] != self.data.get("main") and w["class"] == "#32770" \
                    and w["title"] != ABOUT_TITLE:
                return w
        return None

    def about_box(self):
        return self.window(ABOUT_TITLE)

    def system_menu(self):
        return any(w["class"] == "#32768" and w["visible"] for w in self.windows)

    def foreground_is_main(self):
        return self.data.get("foreground") == self.data.get("main")


def box_text(window):
    """The texts of a message box or dialog: its static texts, in order."""
    return [c["text"] for c in window["controls"] if c["class"].lower() == "static" and c["text"]]


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)


def check_error_box(v, caption):
    """The controller-initialisation message box: its caption, two lines, one OK button and an icon."""
    __tracebackhide__ = True
    box = v.message_box()
    assert box is not None, "the message box is open"
    assert box["title"] == caption, "message box caption"
    assert box_text(box) == [JOY_ERROR_TEXT], "message box text"
    assert [c["text"] for c in box["controls"] if c["class"].lower() == "button"] == ["OK"], "its buttons"
    assert any(c.get("icon") for c in box["controls"]), "its icon"


def ok_button(box):
    return centre([c for c in box["controls"] if c["text"] == "OK"][0]["rect"])
