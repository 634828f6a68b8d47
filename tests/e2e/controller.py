"""The game controller as the rescan finds it: none, one that fails to open, two."""

import os
import shutil
import sys
import time

from rig import NO_JOY_TEXT, check, check_equal, check_error_box, main, ok_button


def no_controller(s):
    app = s.start_drevon(pads=0)
    v = app.view()
    check_equal(v.joy_name, NO_JOY_TEXT, "name field")
    check(v.message_box() is None, "no message box without a controller")
    check_equal([r[2] for r in v.rows], [True] * 4, "the transmitter rows are filled as usual")
    check_equal(s.drive(-1000, 1000, 1, 0), [], "sends without a controller")
    check_equal(app.view().log, [], "log without a controller")


def controller_that_fails_to_open(s):
    # The device is created and then refuses its cooperative level.
    app = s.start_drevon(pad_faults="SetCooperativeLevel", wait=False)
    v = app.wait_view(lambda v: v.message_box() is not None, 20, "the message box at start")
    check_error_box(v, "Drevon")
    s.screenshot("error-box")
    s.pad.set(-1000, -1000, 1, 0)
    acquires = s.pad_journal.count_calls("Acquire")
    time.sleep(0.6)
    check_equal(s.pad_journal.count_calls("Acquire"), acquires, "ticks under the first rescan's box")
    s.desktop.key("Return")
    v = app.wait_main()
    check_equal(v.joy_name, NO_JOY_TEXT, "name field after the box")
    check_equal([r[2] for r in v.rows], [True] * 4, "a controller failure leaves the band rows alone")
    s.quiet_for(0.6, "sends without a usable controller")
    check_equal(v.log, [], "log without a usable controller")

    # A rescan from the button shows the box again while ticks go on; the controller that failed
    # (acquiring in the background, its range never set) is gone before the box, so a held stick
    # drives nothing.
    s.pad.set(800, 800, 1, 0)
    app.click_control(1001)
    v = app.wait_view(lambda v: v.message_box() is not None, 10, "the message box after Rescan")
    check_error_box(v, "Drevon")
    reads = s.pad_journal.count_calls("GetDeviceState")
    s.quiet_for(1.0, "sends under the box")
    check_equal(s.pad_journal.count_calls("GetDeviceState"), reads, "reads of the failed controller")
    check_equal(app.view().log, [], "log under the box")
    s.desktop.click(*ok_button(v.message_box()))
    v = app.wait_main()
    check_equal(v.joy_name, NO_JOY_TEXT, "name field after the second box")
    check(app.running(), "the program goes on")
controller_that_fails_to_open.basic = True


def renamed_executable_names_the_box(s):
    """The caption is the executable's own name, whatever the file is called."""
    copy = os.path.join(s.work, "renamed")
    os.makedirs(copy, exist_ok=True)
    shutil.copy(os.path.join(s.bin, "Drevon.exe"), os.path.join(copy, "Flotte.exe"))
    shutil.copy(os.path.join(s.bin, "ZantryLib.DLL"), copy)
    app = s.start_drevon(pad_faults="SetCooperativeLevel", exe=os.path.join(copy, "Flotte.exe"), wait=False)
    v = app.wait_view(lambda v: v.message_box() is not None, 20, "the message box at start")
    check_error_box(v, "Flotte")


def two_controllers_first_one_shown(s):
    app = s.start_drevon(pads=2, pad_names=["Erster Knueppel", "Zweiter Knueppel"])
    check_equal(app.view().joy_name, "Erster Knueppel", "name field")
    check(s.drive(0, -1000), "the first controller drives")


if __name__ == "__main__":
    sys.exit(main([no_controller, controller_that_fails_to_open, renamed_executable_names_the_box,
                   two_controllers_first_one_shown]))
