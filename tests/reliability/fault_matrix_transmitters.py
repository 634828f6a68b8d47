"""The fault matrix, stand-in transmitter library side: each fault switch and odd unit list alone,
then the pairs that meet in the band slots."""

import pytest

from fault_matrix import Case, table, visit


def faults(**switches):
    return {"ZANTRY_" + k.upper(): str(v) for k, v in switches.items()}


CASES = table([
    Case("no_units", (), units=[]),
    Case("open_fails", (27, 45, 57), zantry=faults(fault_open_fail=1)),
    Case("open_gives_handle_0", (35, 45, 57), zantry=faults(fault_open_zero=0)),
    Case("info_fails", (27, 35, 57), zantry=faults(fault_info_fail=2)),
    Case("info_fails_band_written", zantry=faults(fault_info_fail_band=2)),
    Case("every_third_command_fails", zantry=faults(fault_command_every=3), untick=(1,)),
    # Eight calls a tick of 20 ms each: a tick outlasts its period.
    Case("slow_library", zantry=faults(delay_ms=20)),
    Case("odd_band_bytes", (57,), units=[0, 40, 255, 57]),
    Case("duplicates", (27, 35), units=[27, 27, 35, 35], untick=(1,)),
    # Pairs.
    Case("open_fails_unit_2_on_40", (27, 57), units=[27, 35, 40, 57], zantry=faults(fault_open_fail=1)),
    Case("open_fails_then_handle_0", (45, 57), zantry=faults(fault_open_fail=0, fault_open_zero=1)),
    Case("later_duplicate_info_fails", (27,), units=[27, 27], zantry=faults(fault_info_fail=1)),
    Case("open_fails_fifth_unit_unreached", (27, 45, 57), units=[27, 35, 45, 57, 35],
         zantry=faults(fault_open_fail=1)),
])


@pytest.mark.parametrize("fault", CASES)
def test_fault(drevon, fault):
    visit(drevon, fault)
