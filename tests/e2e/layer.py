"""The keyboard-stick layer over a system DirectInput: the virtual controller in the prefix's system
folder lists two controllers, and the layer's own test program, with the layer beside it, checks
the merged list, its order, the calls passed on as they came and the keyboard stick last."""

import os
import shutil

from rig.prefix import windows_path


def test_layer_over_two_system_controllers(case):
    program = os.path.join(case.dir, "vpad_layer_test.exe")
    shutil.copyfile(os.path.join(case.group.build, "tests", "vpad-layer", "vpad_layer_test.exe"), program)
    shutil.copyfile(os.path.join(case.group.build, "layer", "dinput8.dll"), case.file("dinput8.dll"))
    out = case.prefix.run([program], timeout=120,
                          WINEDLLOVERRIDES="dinput8=n,b", VPAD_COUNT="2", VPAD_NAMES="First pad|Second pad",
                          VPAD_JOURNAL=windows_path(case.file("vpad.log")),
                          VPAD_STATE_FILE=windows_path(case.file("pad.txt")))
    report = out.stdout.decode(errors="replace")
    with open(case.file("layer-test.log"), "w") as log:
        log.write(report)
    assert out.returncode == 0 and "[  PASSED  ]" in report, "the layer's test program:\n" + report
