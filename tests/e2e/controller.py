"""The game controller as the rescan finds it: none, one that fails to open, two."""

import os
import shutil
import time

import pytest

from rig.view import IDC_RESCAN, NO_JOY_TEXT, check_error_box, ok_button


def test_no_controller(drevon):
    app = drevon(pads=0)
    v = app.view()
    assert v.joy_name == NO_JOY_TEXT, "name field"
    assert v.message_box() is None, "no message box without a controller"
    assert [r[2] for r in v.rows] == [True] * 4, "the transmitter rows are filled as usual"
    assert app.drive(-1000, 1000, 1, 0) == [], "sends without a controller"
    assert app.view().log == [], "log without a controller"


@pytest.mark.basic
def test_controller_that_fails_to_open(drevon):
    # The device is created and then refuses its cooperative level.
    app = drevon(pad_faults="SetCooperativeLevel", wait=False)
    v = app.wait_view(lambda v: v.message_box() is not None, 20, "the message box at start")
    check_error_box(v, "Drevon")
    app.screenshot("error-box")
    app.pad.set(-1000, -1000, 1, 0)
    acquires = app.pad_journal.count_calls("Acquire")
    time.sleep(0.6)
    assert app.pad_journal.count_calls("Acquire") == acquires, "ticks under the first rescan's box"
    app.key("Return")
    v = app.wait_main()
    assert v.joy_name == NO_JOY_TEXT, "name field after the box"
    assert [r[2] for r in v.rows] == [True] * 4, "a controller failure leaves the band rows alone"
    app.quiet_for(0.6, "sends without a usable controller")
    assert v.log == [], "log without a usable controller"

    # A rescan from the button shows the box again while ticks go on; the controller that failed
    # (acquiring in the background, its range never set) is gone before the box, so a held stick
    # drives nothing.
    app.pad.set(800, 800, 1, 0)
    app.click_control(IDC_RESCAN)
    v = app.wait_view(lambda v: v.message_box() is not None, 10, "the message box after Rescan")
    check_error_box(v, "Drevon")
    reads = app.pad_journal.count_calls("GetDeviceState")
    app.quiet_for(1.0, "sends under the box")
    assert app.pad_journal.count_calls("GetDeviceState") == reads, "reads of the failed controller"
    assert app.view().log == [], "log under the box"
    app.click(*ok_button(v.message_box()))
    v = app.wait_main()
    assert v.joy_name == NO_JOY_TEXT, "name field after the second box"
    assert app.running(), "the program goes on"


def test_renamed_executable_names_the_box(case, drevon):
    """The caption is the executable's own name, whatever the file is called."""
    copy = case.file("renamed")
    os.makedirs(copy, exist_ok=True)
    shutil.copy(os.path.join(case.group.bin, "Drevon.exe"), os.path.join(copy, "Flotte.exe"))
    shutil.copy(os.path.join(case.group.bin, "ZantryLib.DLL"), copy)
    app = drevon(pad_faults="SetCooperativeLevel", exe=os.path.join(copy, "Flotte.exe"), wait=False)
    v = app.wait_view(lambda v: v.message_box() is not None, 20, "the message box at start")
    check_error_box(v, "Flotte")


def test_two_controllers_first_one_shown(drevon):
    app = drevon(pads=2, pad_names=["Erster Knueppel", "Zweiter Knueppel"])
    assert app.view().joy_name == "Erster Knueppel", "name field"
    assert app.drive(0, -1000), "the first controller drives"
