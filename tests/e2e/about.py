"""The About box from the system menu: its texts and icon, ticks going on under it, and each
way of closing it."""

import sys
import time

from rig import ABOUT_TITLE, centre, check, check_equal, main, wait_until


def open_about(s, app):
    # Alt+Space opens the window's system menu with its first item selected; Up wraps round to
    # the last item, the About item appended at the end. (Its mnemonic A is shared with Wine's
    # own About item, which comes first.)
    s.desktop.key("alt+space")
    app.wait_view(lambda v: any(w["class"] == "#32768" and w["visible"] for w in v.windows), 5, "the system menu")
    s.desktop.key("Up", "Return")
    return app.wait_view(lambda v: v.about_box() is not None, 5, "the About box")


def about_box_shows_and_ticks_go_on(s):
    app = s.start_drevon()
    s.pad.set(0, -1000)
    wait_until(lambda: s.journal.sends(), 5, "sends before the About box")
    v = open_about(s, app)
    box = v.about_box()
    s.screenshot("about")
    # An icon static's text is its resource number, not something shown.
    texts = [(c["class"].lower(), c["text"]) for c in box["controls"] if c["text"] and "icon" not in c]
    check_equal(texts, [("static", "Drevon Version 1.0"), ("button", "OK")], "texts of the About box")
    check(any(c.get("icon") for c in box["controls"]), "the icon is shown")
    check(not v.main["enabled"], "the main dialog is disabled under the About box")
    # Ticks go on: they read the controller, which refuses them while the box is in front.
    acquires = s.pad_journal.count_calls("Acquire")
    s.quiet_for(1.0, "sends while the About box is in front")
    check(s.pad_journal.count_calls("Acquire") - acquires >= 5, "ticks ran under the About box")
    s.desktop.key("Return")
    app.wait_view(lambda v: v.about_box() is None and v.main["enabled"], 5, "the About box closed")
    mark = s.journal.mark()
    wait_until(lambda: s.journal.sends(mark), 3, "sends to resume after the About box")
    s.pad.set()
about_box_shows_and_ticks_go_on.basic = True


def close_with_ok(s, v):
    s.desktop.click(*centre(v.control(1, v.about_box())["rect"]))


def close_with_close_box(s, v):
    s.desktop.click(*s.desktop.close_box(ABOUT_TITLE))


CLOSINGS = [
    ("closed_by_enter", lambda s, v: s.desktop.key("Return")),
    ("closed_by_escape", lambda s, v: s.desktop.key("Escape")),
    ("closed_by_ok", close_with_ok),
    ("closed_by_close_box", close_with_close_box),
]


def make_case(name, close):
    def case(s):
        app = s.start_drevon()
        v = open_about(s, app)
        close(s, v)
        app.wait_view(lambda v: v.about_box() is None and v.main["enabled"], 5, "the About box closed")
        time.sleep(0.3)
        check(app.running(), "the main dialog goes on")
        check(s.drive(1000, 0), "sends after the About box closed")
    case.__name__ = name
    return case


if __name__ == "__main__":
    sys.exit(main([about_box_shows_and_ticks_go_on] + [make_case(*c) for c in CLOSINGS]))
