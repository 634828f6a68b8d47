"""The fault matrix, virtual controller side: each fault alone, then with the stop held, with a
second controller and with a transmitter fault."""

import pytest

from fault_matrix import STOP, Case, table, visit

CASES = table([
    Case("no_directinput", pad_faults="DirectInput8Create"),
    Case("create_device_fails", pad_faults="CreateDevice"),
    Case("data_format_fails", pad_faults="SetDataFormat"),
    Case("cooperative_level_fails", pad_faults="SetCooperativeLevel"),
    Case("axis_range_fails", pad_faults="SetProperty=0x80070057"),
    Case("poll_fails_from_tick_15", pad_faults="Poll@15"),
    Case("read_fails_from_tick_15", pad_faults="GetDeviceState@15"),
    # Pairs.
    Case("read_fails_while_stop_held", pad_faults="GetDeviceState@15", hold=STOP),
    Case("first_of_two_fails", pad_faults="CreateDevice", pads=2),
    Case("axis_range_fails_and_info_fails", (35, 45, 57), pad_faults="SetProperty",
         zantry={"ZANTRY_FAULT_INFO_FAIL": "0"}),
])


@pytest.mark.parametrize("fault", CASES)
def test_fault(drevon, fault):
    visit(drevon, fault)
