// Runs against whichever dinput8.dll Wine loads: with the override in force, the virtual one.
#include "joypad/JoyPad.h"
#include "tests/support/EnvironmentFiles.h"
#include "tests/support/TopLevelWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

TEST(VirtualDirectInputOverride, ProgramLinkedToTheSystemImportLibraryGetsTheVirtualControllers)
{
    const std::string stateFile = EnvironmentValue("VPAD_STATE_FILE");
    const std::string journal = EnvironmentValue("VPAD_JOURNAL");
    ASSERT_FALSE(stateFile.empty());
    ASSERT_FALSE(journal.empty());
    std::remove(journal.c_str());
    std::ofstream(stateFile) << "-600 400 0 1\n";

    CJoyPad pad;
    ASSERT_EQ(pad.Create(GetModuleHandleA(nullptr)), DI_OK);

    // Wine's own dinput8 also exports the COM class entries; the virtual one exports only this.
    HMODULE dinput8 = GetModuleHandleA("dinput8.dll");
    ASSERT_NE(dinput8, nullptr);
    EXPECT_NE(GetProcAddress(dinput8, "DirectInput8Create"), nullptr);
    EXPECT_EQ(GetProcAddress(dinput8, "DllGetClassObject"), nullptr) << "the system's dinput8.dll is loaded";

    pad.EnumJoysticks();
    ASSERT_EQ(pad.GetDeviceCount(), 2);
    EXPECT_STREQ(pad.GetProductName(0), "First pad");
    EXPECT_STREQ(pad.GetProductName(1), "Second pad");

    CTopLevelWindow window;
    window.BringToFront();
    ASSERT_TRUE(pad.CreateJoyDevice(0, window.Get(), DISCL_EXCLUSIVE | DISCL_FOREGROUND));
    EXPECT_EQ(pad.Acquire(), DI_OK);
    EXPECT_EQ(pad.Poll(), DI_OK);
    ASSERT_EQ(pad.ReadState(), DI_OK);
    EXPECT_EQ(pad.GetState().lX, -600);
    EXPECT_EQ(pad.GetState().lY, 400);
    EXPECT_EQ(pad.GetState().rgbButtons[0], 0);
    EXPECT_EQ(pad.GetState().rgbButtons[1], 0x80);

    // The script side: a new line in the file is the next read.
    std::ofstream(stateFile) << "1000 -1000 1\n";
    ASSERT_EQ(pad.ReadState(), DI_OK);
    EXPECT_EQ(pad.GetState().lX, 1000);
    EXPECT_EQ(pad.GetState().rgbButtons[0], 0x80);

    std::string lines = ReadWholeFile(journal);
    EXPECT_NE(lines.find("DirectInput.EnumDevices class=4 flags=0x00000001 reported=2 -> 0x00000000\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("pad0.GetDeviceState size=272 lX=1000 lY=-1000 buttons=0 -> 0x00000000\n"), std::string::npos)
        << lines;
}

} // namespace
