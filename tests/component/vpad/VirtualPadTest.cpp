/*
 * Exercises the virtual DirectInput 8 objects through the COM calls a program would make, while
 * the vpad control functions set controllers, faults, state and files from the side. The fixture
 * clears that shared control state and creates the interface before a test; the test opens a
 * device, and the teardown releases what is left and requires that no object remains alive. Device
 * and interface are single members, so a test that opens several devices in turn has to release
 * one before opening the next. Tests of foreground use depend on which of their windows was
 * brought to the front last.
 */
#include "vpad/DirectInput.h"
#include "tests/support/AxisRange.h"
#include "tests/support/TopLevelWindow.h"
#include "vpad/VirtualPadControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const DWORD EXCLUSIVE_FOREGROUND = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

long long SteadyMicroseconds()
{
    // The journal test compares this value with the stamps in the file, so both must count
    // microseconds of the same steady clock.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

// A path in the temporary folder, with no file there yet.
std::string FreshTempFile(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends the folder with a backslash, so the name can follow directly.
    const std::string path = std::string(folder) + name;
    std::remove(path.c_str());
    return path;
}

struct EnumTally
{
    BOOL answer;
    int seen;
};

BOOL CALLBACK CountInstances(LPCDIDEVICEINSTANCEA instance, LPVOID ref)
{
    EnumTally* tally = static_cast<EnumTally*>(ref);
    // The number seen so far is also the index of the controller expected now, so this checks the
    // order as well as the identity.
    EXPECT_TRUE(IsEqualGUID(instance->guidInstance, vpad::InstanceGuid(tally->seen)));
    ++tally->seen;
    return tally->answer;
}

class VirtualPadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The control state outlives a single test, so faults, controllers and files set by the
        // previous one must go before the interface is created.
        vpad::Reset();
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&m_pDI), nullptr),
                  DI_OK);
    }
    void TearDown() override
    {
        // The null checks let the teardown run after a test that failed early or released the
        // objects itself.
        if (m_pDevice != nullptr)
            m_pDevice->Release();
        if (m_pDI != nullptr)
            m_pDI->Release();
        // A reference that a test forgot, or that a failing call leaked, shows up here as a count
        // above zero.
        EXPECT_EQ(vpad::LiveObjects(), 0);
    }

    // Controller `pad` with the standard format and, unless told otherwise, the range ±1000.
    void OpenPad(int pad, bool setRange = true)
    {
        GUID instance = vpad::InstanceGuid(pad);
        ASSERT_EQ(m_pDI->CreateDevice(instance, &m_pDevice, nullptr), DI_OK);
        ASSERT_EQ(m_pDevice->SetDataFormat(&c_dfDIJoystick2), DI_OK);
        // Without this step the device keeps its default range of 0 to 65535, which some tests
        // rely on.
        if (!setRange)
            return;
        DIPROPRANGE range = ProgramAxisRange();
        ASSERT_EQ(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    }

    HRESULT ReadInto(DIJOYSTATE2& state)
    {
        // The filler makes bytes that the device fails to write stand out; zeros would pass for a
        // centred axis or a released button.
        std::memset(&state, 0xCD, sizeof(state));
        return m_pDevice->GetDeviceState(sizeof(state), &state);
    }

    IDirectInput8A* m_pDI = nullptr;
    IDirectInputDevice8A* m_pDevice = nullptr;
};

TEST_F(VirtualPadTest, ForegroundDeviceIsAcquiredOnlyWhileItsWindowIsInFront)
{
    CTopLevelWindow window;
    CTopLevelWindow other;
    OpenPad(0);
    ASSERT_EQ(m_pDevice->SetCooperativeLevel(window.Get(), EXCLUSIVE_FOREGROUND), DI_OK);
    DIJOYSTATE2 state;

    other.BringToFront();
    EXPECT_EQ(m_pDevice->Acquire(), DIERR_OTHERAPPHASPRIO);
    // A device that was never acquired answers DIERR_NOTACQUIRED; DIERR_INPUTLOST is kept for one
    // that had been acquired and lost its window's foreground.
    EXPECT_EQ(m_pDevice->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(ReadInto(state), DIERR_NOTACQUIRED);

    window.BringToFront();
    EXPECT_EQ(m_pDevice->Acquire(), DI_OK);
    // DI_NOEFFECT is a success code, so a program that tests with SUCCEEDED may acquire again
    // without harm.
    EXPECT_EQ(m_pDevice->Acquire(), DI_NOEFFECT);
    EXPECT_EQ(m_pDevice->Poll(), DI_OK);
    EXPECT_EQ(ReadInto(state), DI_OK);

    // Leaving the foreground loses the device; the first call after it says so.
    other.BringToFront();
    EXPECT_EQ(m_pDevice->Poll(), DIERR_INPUTLOST);
    // Poll has already reported the loss, so from here on the device simply counts as not
    // acquired.
    EXPECT_EQ(ReadInto(state), DIERR_NOTACQUIRED);
    EXPECT_EQ(m_pDevice->Acquire(), DIERR_OTHERAPPHASPRIO);

    window.BringToFront();
    EXPECT_EQ(m_pDevice->Acquire(), DI_OK);
    EXPECT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(m_pDevice->Unacquire(), DI_OK);
    EXPECT_EQ(m_pDevice->Unacquire(), DI_NOEFFECT);
    EXPECT_EQ(m_pDevice->Poll(), DIERR_NOTACQUIRED);
}

TEST_F(VirtualPadTest, BackgroundUseOrNoWindowAcquiresWhateverIsInFront)
{
    CTopLevelWindow window;
    CTopLevelWindow other;
    struct Case
    {
        const char* name;
        bool bind;
        HWND hWnd;
        DWORD flags;
    };
    const Case cases[] = {
        {"no level set", false, nullptr, 0},
        {"no window, shared background", true, nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND},
        {"window, exclusive background", true, window.Get(), DISCL_EXCLUSIVE | DISCL_BACKGROUND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenPad(0);
        if (c.bind)
        {
            ASSERT_EQ(m_pDevice->SetCooperativeLevel(c.hWnd, c.flags), DI_OK);
        }
        // With another window in front, a foreground device would be refused here, so success
        // shows that the level is background or unset.
        other.BringToFront();
        EXPECT_EQ(m_pDevice->Acquire(), DI_OK);
        DIJOYSTATE2 state;
        EXPECT_EQ(ReadInto(state), DI_OK);
        // OpenPad overwrites the pointer in the next round, so this device has to be released
        // first.
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}

TEST_F(VirtualPadTest, CooperativeLevelNeedsOneAccessOneScopeAndAWindowOfOurOwnAtTheTop)
{
    CTopLevelWindow window;
    CTopLevelWindow child(window.Get(), WS_CHILD | WS_VISIBLE);
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The variable keeps its value after this, which gives the table a handle that no longer names
    // a window.
    DestroyWindow(gone);
    struct Case
    {
        const char* name;
        HWND hWnd;
        DWORD flags;
        HRESULT expected;
    };
    // A valid level needs exactly one access flag and one scope flag, and 0x100 is neither. The
    // flag cases use a good window and the window cases good flags, so each refusal has one cause.
    // The accepted case comes last and leaves the device bound to the window for the Acquire
    // below.
    const Case cases[] = {
        {"no flags", window.Get(), 0, DIERR_INVALIDPARAM},
        {"no scope", window.Get(), DISCL_EXCLUSIVE, DIERR_INVALIDPARAM},
        {"both accesses", window.Get(), DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {"unknown flag", window.Get(), EXCLUSIVE_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
        {"no window", nullptr, EXCLUSIVE_FOREGROUND, E_HANDLE},
        {"child window", child.Get(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {"destroyed window", gone, EXCLUSIVE_FOREGROUND, E_HANDLE},
        {"desktop window", GetDesktopWindow(), EXCLUSIVE_FOREGROUND, E_HANDLE},
        {"top-level window", window.Get(), EXCLUSIVE_FOREGROUND, DI_OK},
    };
    OpenPad(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_pDevice->SetCooperativeLevel(c.hWnd, c.flags), c.expected);
    }
    window.BringToFront();
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    // The same arguments were accepted before Acquire, so the refusal comes from the device being
    // acquired; the data format is locked in the same way.
    EXPECT_EQ(m_pDevice->SetCooperativeLevel(window.Get(), EXCLUSIVE_FOREGROUND), DIERR_ACQUIRED);
    EXPECT_EQ(m_pDevice->SetDataFormat(&c_dfDIJoystick2), DIERR_ACQUIRED);
}

TEST_F(VirtualPadTest, AcquireNeedsTheStandardFormatFirst)
{
    GUID instance = vpad::InstanceGuid(0);
    ASSERT_EQ(m_pDI->CreateDevice(instance, &m_pDevice, nullptr), DI_OK);
    EXPECT_EQ(m_pDevice->Acquire(), DIERR_INVALIDPARAM);
    // c_dfDIJoystick describes the smaller DIJOYSTATE. It is refused as not implemented, and the
    // device still takes the right format afterwards.
    EXPECT_EQ(m_pDevice->SetDataFormat(&c_dfDIJoystick), E_NOTIMPL);
    EXPECT_EQ(m_pDevice->SetDataFormat(&c_dfDIJoystick2), DI_OK);
    EXPECT_EQ(m_pDevice->Acquire(), DI_OK);
}

TEST_F(VirtualPadTest, RangeAndStateReadRefuseWhatTheyDoNotServe)
{
    OpenPad(0, false);
    struct Case
    {
        const char* name;
        const GUID* property;
        // Each case starts from a good range record and damages one thing in it. The lambdas
        // capture nothing, so they convert to this plain function pointer.
        void (*spoil)(DIPROPRANGE&);
        HRESULT expected;
    };
    // E_NOTIMPL answers well-formed requests that the device does not serve, such as one axis by
    // offset; DIERR_INVALIDPARAM answers malformed ones. The case without a scope uses DIJOFS_Y
    // because DIJOFS_X is 0 and would leave the record unchanged.
    const Case cases[] = {
        {"record size", &DIPROP_RANGE, [](DIPROPRANGE& r) { r.diph.dwSize = sizeof(DIPROPDWORD); }, DIERR_INVALIDPARAM},
        {"header size", &DIPROP_RANGE, [](DIPROPRANGE& r) { r.diph.dwHeaderSize = 0; }, DIERR_INVALIDPARAM},
        {"one axis", &DIPROP_RANGE,
         [](DIPROPRANGE& r) {
             r.diph.dwHow = DIPH_BYOFFSET;
             r.diph.dwObj = DIJOFS_X;
         },
         E_NOTIMPL},
        {"object without a scope", &DIPROP_RANGE, [](DIPROPRANGE& r) { r.diph.dwObj = DIJOFS_Y; }, DIERR_INVALIDPARAM},
        {"empty range", &DIPROP_RANGE, [](DIPROPRANGE& r) { r.lMin = r.lMax; }, DIERR_INVALIDPARAM},
        {"another property", &DIPROP_BUFFERSIZE, [](DIPROPRANGE&) {}, E_NOTIMPL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DIPROPRANGE range = ProgramAxisRange();
        c.spoil(range);
        EXPECT_EQ(m_pDevice->SetProperty(*c.property, &range.diph), c.expected);
    }

    // None of them changed the range: the default one still reads.
    CTopLevelWindow window;
    window.BringToFront();
    ASSERT_EQ(m_pDevice->SetCooperativeLevel(window.Get(), EXCLUSIVE_FOREGROUND), DI_OK);
    DIJOYSTATE2 state;
    EXPECT_EQ(m_pDevice->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
    // The device is still not acquired, yet the wrong size is what gets reported, so the arguments
    // are examined before the access.
    EXPECT_EQ(m_pDevice->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_INVALIDPARAM) << "checked before access";
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    EXPECT_EQ(m_pDevice->GetDeviceState(sizeof(state), nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(m_pDevice->GetDeviceState(sizeof(DIJOYSTATE), &state), DIERR_INVALIDPARAM);
    ASSERT_EQ(m_pDevice->GetDeviceState(sizeof(state), &state), DI_OK);
    // With a range of -1000 to 1000 the centre would read 0, so 32767 shows that the default range
    // is still in force.
    EXPECT_EQ(state.lZ, 32767) << "the middle of 0..65535";
}

TEST_F(VirtualPadTest, UnplugMakesEveryReadFailFromTheGivenCallOn)
{
    const HRESULT unplugged = DIERR_UNPLUGGED;
    for (vpad::FaultPoint point : {vpad::FaultPoint::Poll, vpad::FaultPoint::GetDeviceState})
    {
        SCOPED_TRACE(vpad::FaultPointName(point));
        // The interface made in SetUp stays usable after a reset; only the control state starts
        // afresh.
        vpad::Reset();
        vpad::InjectFault(point, unplugged, 3);
        OpenPad(0);
        ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
        std::vector<HRESULT> results;
        for (int call = 1; call <= 5; ++call)
        {
            DIJOYSTATE2 state;
            results.push_back(point == vpad::FaultPoint::Poll ? m_pDevice->Poll() : ReadInto(state));
        }
        // The fault starts at call 3 and stays: two good answers, then failure for calls 3, 4 and
        // 5.
        EXPECT_EQ(results, (std::vector<HRESULT>{DI_OK, DI_OK, unplugged, unplugged, unplugged}));
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}

TEST_F(VirtualPadTest, SetupFaultsFailTheirCallFromTheGivenCallOn)
{
    GUID instance = vpad::InstanceGuid(0);
    const DIPROPRANGE range = ProgramAxisRange();
    CTopLevelWindow window;
    struct Case
    {
        vpad::FaultPoint point;
        // One signature covers all four calls, and each lambda uses just the arguments it needs.
        HRESULT (*call)(IDirectInput8A*, IDirectInputDevice8A*, const GUID&, HWND, const DIPROPRANGE&);
    };
    const Case cases[] = {
        {vpad::FaultPoint::CreateDevice,
         [](IDirectInput8A* di, IDirectInputDevice8A*, const GUID& guid, HWND, const DIPROPRANGE&) {
             // The pointer starts with a recognisable wrong value, so that a failing call which
             // leaves it alone can be told from one that sets it to null.
             IDirectInputDevice8A* created = reinterpret_cast<IDirectInputDevice8A*>(0xdeadbeef);
             HRESULT hr = di->CreateDevice(guid, &created, nullptr);
             // A device created by the good first call must be released here, or the teardown
             // would count it as alive.
             if (created != nullptr && SUCCEEDED(hr))
                 created->Release();
             // A failure that left the pointer set becomes E_UNEXPECTED, which the comparison with
             // E_ACCESSDENIED then rejects.
             return FAILED(hr) && created != nullptr ? E_UNEXPECTED : hr;
         }},
        {vpad::FaultPoint::SetDataFormat, [](IDirectInput8A*, IDirectInputDevice8A* dev, const GUID&, HWND,
                                             const DIPROPRANGE&) { return dev->SetDataFormat(&c_dfDIJoystick2); }},
        {vpad::FaultPoint::SetCooperativeLevel,
         [](IDirectInput8A*, IDirectInputDevice8A* dev, const GUID&, HWND hWnd, const DIPROPRANGE&) {
             return dev->SetCooperativeLevel(hWnd, EXCLUSIVE_FOREGROUND);
         }},
        {vpad::FaultPoint::SetProperty, [](IDirectInput8A*, IDirectInputDevice8A* dev, const GUID&, HWND,
                                           const DIPROPRANGE& r) { return dev->SetProperty(DIPROP_RANGE, &r.diph); }},
    };
    // One device serves all the cases. It is never acquired, so its format, level and range can be
    // set again and again.
    ASSERT_EQ(m_pDI->CreateDevice(instance, &m_pDevice, nullptr), DI_OK);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(vpad::FaultPointName(c.point));
        vpad::Reset();
        // The fault starts at the second call after the reset, so the device created before the
        // loop does not count towards it.
        vpad::InjectFault(c.point, E_ACCESSDENIED, 2);
        EXPECT_EQ(c.call(m_pDI, m_pDevice, instance, window.Get(), range), DI_OK);
        EXPECT_EQ(c.call(m_pDI, m_pDevice, instance, window.Get(), range), E_ACCESSDENIED);
        EXPECT_EQ(c.call(m_pDI, m_pDevice, instance, window.Get(), range), E_ACCESSDENIED);
    }
}

TEST_F(VirtualPadTest, FailedCreateGivesNoInterface)
{
    // SetUp has already created one interface. The fault is given no call number and hits the very
    // next creation.
    vpad::InjectFault(vpad::FaultPoint::DirectInput8Create, E_OUTOFMEMORY);
    IDirectInput8A* second = reinterpret_cast<IDirectInput8A*>(0xdeadbeef);
    EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&second), nullptr),
              E_OUTOFMEMORY);
    EXPECT_EQ(second, nullptr);
    // The one object left is the fixture's interface; the failed creation must not leave another
    // behind.
    EXPECT_EQ(vpad::LiveObjects(), 1);
}

TEST_F(VirtualPadTest, CreateOnlyServesTheAnsiVersion8Interface)
{
    struct Case
    {
        const char* name;
        DWORD version;
        const IID* iid;
        HRESULT expected;
    };
    // The versions lie on either side of 0x0800 and have different error codes. The third case has
    // the right version, so only the wide interface can be the cause.
    const Case cases[] = {
        {"older version", 0x0700, &IID_IDirectInput8A, DIERR_OLDDIRECTINPUTVERSION},
        {"newer version", 0x0900, &IID_IDirectInput8A, DIERR_BETADIRECTINPUTVERSION},
        {"wide interface", DIRECTINPUT_VERSION, &IID_IDirectInput8W, DIERR_NOINTERFACE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The wrong starting value proves that a refused creation clears the caller's pointer.
        void* out = reinterpret_cast<void*>(0xdeadbeef);
        EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), c.version, *c.iid, &out, nullptr), c.expected);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(VirtualPadTest, StateFileDrivesControllerZeroClampedToTheRange)
{
    const std::string path = FreshTempFile("vpad-state-test.txt");
    vpad::SetStateFile(path);
    OpenPad(0);
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    DIJOYSTATE2 state;

    // No file yet: a released, centred stick.
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    // All bits set is DirectInput's value for a centred hat switch; 0 would mean that it points
    // up.
    EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
    EXPECT_EQ(state.rgbButtons[0], 0);

    // The buttons are 1, 0 and 7, so the first and third read as 0x80: any number but zero counts
    // as held.
    std::ofstream(path) << "-300 200 1 0 7\n";
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, -300);
    EXPECT_EQ(state.lY, 200);
    EXPECT_EQ(std::vector<int>(state.rgbButtons, state.rgbButtons + 4), (std::vector<int>{0x80, 0, 0x80, 0}));

    // The stick values are clamped to 1000 and -1000. No buttons are listed, which releases those
    // held by the previous line.
    std::ofstream(path) << "5000 -5000";
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, 1000);
    EXPECT_EQ(state.lY, -1000);
    EXPECT_EQ(state.rgbButtons[0], 0);

    // A half-written or broken file keeps the last good state.
    for (const char* broken : {"", "12", "1 2 x"})
    {
        SCOPED_TRACE(broken);
        // Opening the stream empties the file first, so the first case really leaves a file of no
        // bytes.
        std::ofstream(path) << broken;
        ASSERT_EQ(ReadInto(state), DI_OK);
        EXPECT_EQ(state.lX, 1000);
        EXPECT_EQ(state.lY, -1000);
    }
    std::remove(path.c_str());
}

// Keys pressed as the user's hands would, through the system's input queue.
void TypeKeys(std::initializer_list<WORD> keys, bool bDown)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        // Without a flag the event is a key press, so only the release needs one.
        input.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    // A single call puts the events into the input queue in order, with no other input between
    // them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST_F(VirtualPadTest, KeyboardStickFollowsTheHeldKeysOnlyWhileItsWindowIsInFront)
{
    vpad::SetKeyboard(true);
    CTopLevelWindow window;
    CTopLevelWindow other;
    OpenPad(0);
    // Background use, so the device stays acquired while the other window is in front.
    ASSERT_EQ(m_pDevice->SetCooperativeLevel(window.Get(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    DIJOYSTATE2 state;

    window.BringToFront();
    // Up and left each push their axis to the low end of the range, and Z holds the first button.
    TypeKeys({VK_UP, VK_LEFT, 'Z'}, true);
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, -1000);
    EXPECT_EQ(state.lY, -1000);
    EXPECT_EQ(std::vector<int>(state.rgbButtons, state.rgbButtons + 3), (std::vector<int>{0x80, 0, 0}));

    // The keys are still down, so the centred stick and released button below can come only from
    // the change of window.
    other.BringToFront();
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.rgbButtons[0], 0);

    window.BringToFront();
    // The first keys must be up before the next ones go down, or Up would cancel Down and lY would
    // read 0 instead of 1000.
    TypeKeys({VK_UP, VK_LEFT, 'Z'}, false);
    TypeKeys({VK_DOWN, 'X'}, true);
    ASSERT_EQ(ReadInto(state), DI_OK);
    TypeKeys({VK_DOWN, 'X'}, false);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 1000);
    EXPECT_EQ(std::vector<int>(state.rgbButtons, state.rgbButtons + 3), (std::vector<int>{0, 0x80, 0}));
}

TEST_F(VirtualPadTest, OnlyControllerZeroMovesAndTheDefaultRangeIsDirectInputs)
{
    vpad::SetControllers({{"Zero", vpad::InstanceGuid(10)}, {"One", vpad::InstanceGuid(11)}});
    vpad::PadState held;
    held.lX = 100;
    // This lies above the default maximum, so it has to read back as 65535, while the 100 above
    // passes unchanged.
    held.lY = 70000;
    held.buttons[3] = true;
    vpad::SetState(held);
    DIJOYSTATE2 state;

    OpenPad(0, false);
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, 100);
    EXPECT_EQ(state.lY, 65535);
    // The pad state sets no value for this axis, so it rests in the middle of 0 to 65535.
    EXPECT_EQ(state.lRz, 32767);
    EXPECT_EQ(state.rgbButtons[3], 0x80);
    m_pDevice->Release();

    // The held state is still set, but it belongs to controller 0. This pad has the range -1000 to
    // 1000, so its resting axes read 0.
    OpenPad(1);
    ASSERT_EQ(m_pDevice->Acquire(), DI_OK);
    ASSERT_EQ(ReadInto(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.rgbButtons[3], 0);
}

TEST_F(VirtualPadTest, ProductGuidSharedByTwoPadsOpensTheFirstInEnumerationOrder)
{
    const GUID shared = {0x0ABCDEF0, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    // It differs from the shared GUID only in the first group, so a lookup that ignored that part
    // would wrongly find a pad.
    const GUID unknown = {0x0BADBAD0, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    vpad::SetControllers({{"A", shared}, {"B", shared}});
    // CreateDevice takes an instance GUID as well as a product GUID, and only the former can reach
    // the second of two pads sharing a product.
    GUID instanceOfB = vpad::InstanceGuid(1);
    struct Case
    {
        const GUID* guid;
        HRESULT expected;
        const char* pad;
    };
    for (Case c : {Case{&shared, DI_OK, "pad=0"}, Case{&instanceOfB, DI_OK, "pad=1"},
                   Case{&unknown, DIERR_DEVICENOTREG, "pad=none"}})
    {
        IDirectInputDevice8A* device = nullptr;
        EXPECT_EQ(m_pDI->CreateDevice(*c.guid, &device, nullptr), c.expected);
        // The returned pointer does not tell which pad was opened, so the last recorded call is
        // searched for it.
        EXPECT_NE(vpad::RecordedCalls().back().find(c.pad), std::string::npos) << vpad::RecordedCalls().back();
        if (device != nullptr)
            device->Release();
    }
}

TEST_F(VirtualPadTest, EnumeratesGameControllersOnlyAndStopsWhenAsked)
{
    // All sixteen share a name and a product GUID, yet CountInstances expects a separate instance
    // GUID for each position.
    vpad::SetControllers(std::vector<vpad::Controller>(16, vpad::Controller{"Same", vpad::InstanceGuid(0)}));
    struct Case
    {
        DWORD devType;
        DWORD flags;
        BOOL answer;
        int expected;
    };
    // The callback that answers DIENUM_STOP is called once and no more. Asking for keyboards, or
    // for force feedback, still succeeds but reports no controller.
    const Case cases[] = {
        {DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY, DIENUM_CONTINUE, 16},
        {DI8DEVCLASS_ALL, DIEDFL_ALLDEVICES, DIENUM_CONTINUE, 16},
        {DI8DEVCLASS_GAMECTRL, DIEDFL_ATTACHEDONLY, DIENUM_STOP, 1},
        {DI8DEVCLASS_KEYBOARD, DIEDFL_ATTACHEDONLY, DIENUM_CONTINUE, 0},
        {DI8DEVCLASS_GAMECTRL, DIEDFL_FORCEFEEDBACK, DIENUM_CONTINUE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.devType) + "/" + std::to_string(c.flags) + "/" + std::to_string(c.answer));
        EnumTally tally = {c.answer, 0};
        EXPECT_EQ(m_pDI->EnumDevices(c.devType, CountInstances, &tally, c.flags), DI_OK);
        EXPECT_EQ(tally.seen, c.expected);
    }
    // A missing callback is refused instead of being treated as an empty enumeration.
    EXPECT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
}

TEST_F(VirtualPadTest, DeviceKeepsItsDirectInputAliveAndCountsReferences)
{
    OpenPad(0);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(m_pDevice->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    void* wide = reinterpret_cast<void*>(0xdeadbeef);
    EXPECT_EQ(m_pDevice->QueryInterface(IID_IDirectInputDevice8W, &wide), E_NOINTERFACE);
    EXPECT_EQ(wide, nullptr);
    // The creation and the QueryInterface hold one reference each, so this makes three; the
    // refused wide interface added none.
    EXPECT_EQ(m_pDevice->AddRef(), 3u);
    EXPECT_EQ(m_pDevice->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);

    // One reference is the program's, one the device's.
    EXPECT_EQ(m_pDI->AddRef(), 3u);
    EXPECT_EQ(m_pDI->Release(), 2u);
    // This gives up the program's own reference. The count stays at 1 because the device still
    // holds the interface.
    EXPECT_EQ(m_pDI->Release(), 1u);
    m_pDI = nullptr;
    EXPECT_EQ(vpad::LiveObjects(), 2);
    // The last reference to the device also ends the one it holds on the interface, which takes
    // the count of live objects from 2 to 0.
    EXPECT_EQ(m_pDevice->Release(), 0u);
    m_pDevice = nullptr;
    EXPECT_EQ(vpad::LiveObjects(), 0);
}

TEST_F(VirtualPadTest, JournalFileHoldsTheRecordsLinesEachAfterASteadyClockStamp)
{
    const std::string path = FreshTempFile("vpad-journal-test.txt");
    vpad::SetJournalFile(path);
    // Calls made in SetUp are in the record but not in the file, so the comparison below starts
    // from this index.
    size_t before = vpad::RecordedCalls().size();
    const long long nStart = SteadyMicroseconds();
    OpenPad(0);
    m_pDevice->Poll();
    const long long nEnd = SteadyMicroseconds();
    std::vector<std::string> calls = vpad::RecordedCalls();
    ASSERT_GT(calls.size(), before);
    // The device was opened but never acquired, so Poll is recorded with the value of
    // DIERR_NOTACQUIRED.
    EXPECT_EQ(calls.back(), "pad0.Poll -> 0x8007000C");

    std::ifstream file(path, std::ios::binary);
    std::string line;
    long long nPrevious = nStart;
    for (size_t i = before; i < calls.size(); ++i)
    {
        SCOPED_TRACE(calls[i]);
        ASSERT_TRUE(std::getline(file, line));
        // The first space ends the stamp. The recorded call contains spaces of its own, so the
        // rest of the line is taken whole.
        const size_t nSpace = line.find(' ');
        ASSERT_NE(nSpace, std::string::npos);
        EXPECT_EQ(line.substr(nSpace + 1), calls[i]);
        // Stamps from the transmitter library's clock: within the calls' time, in order.
        const long long nStamp = std::stoll(line.substr(0, nSpace));
        EXPECT_GE(nStamp, nPrevious);
        EXPECT_LE(nStamp, nEnd);
        // Starting from the time before the calls and moving along with each line, this checks
        // both the lower bound and the order; equal stamps are allowed.
        nPrevious = nStamp;
    }
    EXPECT_FALSE(std::getline(file, line)) << line;
    // Windows does not delete a file that this stream still holds open, so it is closed first.
    file.close();
    std::remove(path.c_str());
}

} // namespace
