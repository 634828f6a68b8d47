// Runs with the layer beside it and the virtual controller in the system folder as the system's
// DirectInput (tests/e2e/layer.py sets that prefix up): two system controllers, then the keyboard.
#include "joypad/JoyPad.h"
#include "tests/support/EnvironmentFiles.h"
#include "tests/support/TopLevelWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const KEYBOARD_NAME = "Keyboard stick (arrows, Z boost, X stop)";

struct Listing
{
    std::vector<DIDEVICEINSTANCEA> devices;
    size_t stopAfter = 0; // 0: never stop
};

BOOL CALLBACK Collect(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef)
{
    Listing& listing = *static_cast<Listing*>(pvRef);
    listing.devices.push_back(*lpddi);
    return listing.devices.size() == listing.stopAfter ? DIENUM_STOP : DIENUM_CONTINUE;
}

class Layer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        journal = EnvironmentValue("VPAD_JOURNAL");
        ASSERT_FALSE(journal.empty());
        std::remove(journal.c_str());
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&di), nullptr),
                  DI_OK);
    }
    void TearDown() override
    {
        if (di != nullptr)
        {
            EXPECT_EQ(di->Release(), 0u);
        }
    }
    Listing List(DWORD dwDevType, DWORD dwFlags, size_t stopAfter = 0)
    {
        Listing listing;
        listing.stopAfter = stopAfter;
        EXPECT_EQ(di->EnumDevices(dwDevType, Collect, &listing, dwFlags), DI_OK);
        return listing;
    }

    // The program's reader with controller index opened as the program opens one, on a window in front.
    static void Open(CJoyPad& pad, int index, const CTopLevelWindow& window)
    {
        ASSERT_EQ(pad.Create(GetModuleHandleA(nullptr)), DI_OK);
        pad.EnumJoysticks();
        ASSERT_EQ(pad.GetDeviceCount(), 3);
        window.BringToFront();
        ASSERT_TRUE(pad.CreateJoyDevice(index, window.Get(), DISCL_EXCLUSIVE | DISCL_FOREGROUND));
    }

    std::string journal;
    IDirectInput8A* di = nullptr;
};

// Both dinput8.dll are in the process: the layer by the program's import, the system's by its path.
TEST_F(Layer, LoadsTheSystemsDirectInputFromTheSystemFolder)
{
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    HMODULE system = GetModuleHandleA((std::string(folder, length) + "\\dinput8.dll").c_str());
    HMODULE layer = nullptr;
    ASSERT_TRUE(
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&DirectInput8Create), &layer));
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, layer);
    // The system's copy is the virtual controller here, whose entry is not the one the program imports.
    EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(system, "DirectInput8Create")),
              reinterpret_cast<void*>(&DirectInput8Create));
    EXPECT_NE(ReadWholeFile(journal).find("DirectInput8Create version=0x0800"), std::string::npos)
        << ReadWholeFile(journal);
}

TEST_F(Layer, ListsTheSystemsControllersAsTheyAreThenTheKeyboardStick)
{
    Listing listing = List(DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY);
    ASSERT_EQ(listing.devices.size(), 3u);
    EXPECT_STREQ(listing.devices[0].tszProductName, "First pad");
    EXPECT_STREQ(listing.devices[1].tszProductName, "Second pad");
    EXPECT_STREQ(listing.devices[2].tszProductName, KEYBOARD_NAME);
    EXPECT_STREQ(listing.devices[2].tszInstanceName, KEYBOARD_NAME);
    EXPECT_EQ(GET_DIDEVICE_TYPE(listing.devices[2].dwDevType), DI8DEVTYPE_GAMEPAD);
    // The system's records reach the program byte for byte: the virtual one's instance GUIDs.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const GUID instance = {0x7E1D0000ul + i, 0xD1A0, 0x11EE, {0x80, 0x00, 'V', 'P', 'A', 'D', 'I', 'N'}};
        EXPECT_TRUE(IsEqualGUID(listing.devices[i].guidInstance, instance));
    }
    EXPECT_FALSE(IsEqualGUID(listing.devices[2].guidProduct, listing.devices[0].guidProduct));
    // The keyboard stick is attached; asked of the system's, the answer is the system's own.
    EXPECT_EQ(di->GetDeviceStatus(listing.devices[2].guidInstance), DI_OK);
    EXPECT_EQ(di->GetDeviceStatus(listing.devices[0].guidInstance), E_NOTIMPL);
    // Each controller opens by its instance GUID too: the system's by the system.
    for (const DIDEVICEINSTANCEA& device : listing.devices)
    {
        SCOPED_TRACE(device.tszProductName);
        IDirectInputDevice8A* opened = nullptr;
        ASSERT_EQ(di->CreateDevice(device.guidInstance, &opened, nullptr), DI_OK);
        EXPECT_EQ(opened->Release(), 0u);
    }
    const std::string lines = ReadWholeFile(journal);
    EXPECT_NE(lines.find("DirectInput.CreateDevice guid={7E1D0000-D1A0-11EE-8000-56504144494E} pad=0 -> 0x00000000"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("DirectInput.CreateDevice guid={7E1D0001-D1A0-11EE-8000-56504144494E} pad=1 -> 0x00000000"),
              std::string::npos)
        << lines;
    EXPECT_EQ(lines.find("CreateDevice guid={7E1D4B49"), std::string::npos) << lines;
    EXPECT_NE(lines.find("DirectInput.EnumDevices class=4 flags=0x00000001 reported=2 -> 0x00000000"),
              std::string::npos)
        << lines;
}

TEST_F(Layer, KeyboardStickOnlyWhereGamePadsAreAskedForAndNotAfterAStop)
{
    struct Case
    {
        const char* name;
        DWORD devType;
        DWORD flags;
        size_t stopAfter;
        size_t listed;
    };
    const Case cases[] = {
        {"all devices", DI8DEVCLASS_ALL, DIEDFL_ATTACHEDONLY, 0, 3},
        {"keyboards", DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY, 0, 0},
        {"force feedback", DI8DEVCLASS_GAMECTRL, DIEDFL_FORCEFEEDBACK, 0, 0},
        {"stopped at the first", DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY, 1, 1},
        {"stopped at the second", DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(List(c.devType, c.flags, c.stopAfter).devices.size(), c.listed);
    }
}

// The program's reader on the system's first controller: every call reaches it with the program's
// arguments, and its state comes back as it gave it.
TEST_F(Layer, SystemControllerServedAsItIs)
{
    const std::string stateFile = EnvironmentValue("VPAD_STATE_FILE");
    ASSERT_FALSE(stateFile.empty());
    std::ofstream(stateFile) << "-600 400 0 1\n";
    CJoyPad pad;
    CTopLevelWindow window;
    ASSERT_NO_FATAL_FAILURE(Open(pad, 0, window));
    EXPECT_EQ(pad.Acquire(), DI_OK);
    EXPECT_EQ(pad.Poll(), DI_OK);
    ASSERT_EQ(pad.ReadState(), DI_OK);
    EXPECT_EQ(pad.GetState().lX, -600);
    EXPECT_EQ(pad.GetState().lY, 400);
    EXPECT_EQ(pad.GetState().rgbButtons[1], 0x80);

    std::string lines = ReadWholeFile(journal);
    char hwnd[16];
    std::snprintf(hwnd, sizeof(hwnd), "0x%08lX", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window.Get())));
    for (const std::string& call :
         {std::string("DirectInput.CreateDevice guid={00011209-0000-0000-0000-504944564944} pad=0 -> 0x00000000"),
          std::string("pad0.SetDataFormat size=272 objects=164 flags=0x00000001 -> 0x00000000"),
          "pad0.SetCooperativeLevel hwnd=" + std::string(hwnd) + " flags=0x00000005 -> 0x00000000",
          std::string("pad0.SetProperty DIPROP_RANGE size=24 header=16 obj=0 how=0 min=-1000 max=1000 -> 0x00000000"),
          std::string("pad0.GetDeviceState size=272 lX=-600 lY=400 buttons=1 -> 0x00000000")})
        EXPECT_NE(lines.find(call + "\n"), std::string::npos) << call << "\n" << lines;
}

// The keyboard stick opened as the program opens a controller; with no key held, or its window not
// in front, it reads centred with nothing pressed.
TEST_F(Layer, KeyboardStickOpensAndRestsCentred)
{
    CJoyPad pad;
    CTopLevelWindow window;
    ASSERT_NO_FATAL_FAILURE(Open(pad, 2, window));
    ASSERT_EQ(pad.Acquire(), DI_OK);
    ASSERT_EQ(pad.ReadState(), DI_OK);
    EXPECT_EQ(pad.GetState().lX, 0);
    EXPECT_EQ(pad.GetState().lY, 0);
    EXPECT_EQ(pad.GetState().rgbButtons[0], 0);
    EXPECT_EQ(pad.GetState().rgbButtons[1], 0);
    // Nothing about the keyboard stick reaches the system's DirectInput.
    EXPECT_EQ(ReadWholeFile(journal).find("CreateDevice"), std::string::npos) << ReadWholeFile(journal);
}

} // namespace
