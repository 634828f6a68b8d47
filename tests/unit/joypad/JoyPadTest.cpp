#include "joypad/JoyPad.h"
#include "tests/support/AllZero.h"
#include "tests/support/CallLog.h"
#include "tests/support/TopLevelWindow.h"
#include "vpad/VirtualPadControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens the reader's members to the tests.
class CJoyPadProbe : public CJoyPad
{
public:
    using CDInputBase::m_hr;
    using CDInputBase::m_pDevice;
    using CDInputBase::m_pDI;
    using CJoyPad::m_devices;
    using CJoyPad::m_nMaxDevices;
    using CJoyPad::m_range;
    using CJoyPad::m_state;
};

const DWORD EXCLUSIVE_FOREGROUND = DISCL_EXCLUSIVE | DISCL_FOREGROUND;

std::string HwndText(HWND hWnd)
{
    char text[24];
    std::snprintf(text, sizeof(text), "0x%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hWnd)));
    return text;
}

GUID ProductGuid(int index)
{
    return {0xABCD0000ul + static_cast<unsigned long>(index), 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
}

std::vector<vpad::Controller> Controllers(int count)
{
    std::vector<vpad::Controller> controllers;
    for (int i = 0; i < count; ++i)
        controllers.push_back({"Pad number " + std::to_string(i), ProductGuid(i)});
    return controllers;
}

class JoyPadTest : public ::testing::Test
{
protected:
    void SetUp() override { vpad::Reset(); }
    void TearDown() override
    {
        m_pad.reset();
        EXPECT_EQ(vpad::LiveObjects(), 0);
    }

    CJoyPadProbe& MakeEnumeratedPad(int controllers)
    {
        vpad::SetControllers(Controllers(controllers));
        m_pad = std::make_unique<CJoyPadProbe>();
        m_pad->Create(GetModuleHandleA(nullptr));
        m_pad->EnumJoysticks();
        return *m_pad;
    }

    CJoyPadProbe& MakeOpenedPad(const CTopLevelWindow& window)
    {
        CJoyPadProbe& pad = MakeEnumeratedPad(1);
        EXPECT_TRUE(pad.CreateJoyDevice(0, window.Get(), EXCLUSIVE_FOREGROUND));
        return pad;
    }

    std::unique_ptr<CJoyPadProbe> m_pad;
};

TEST_F(JoyPadTest, NewReaderHoldsNothing)
{
    CJoyPadProbe pad;
    EXPECT_EQ(pad.m_hr, S_OK);
    EXPECT_TRUE(pad.m_pDI.IsNull());
    EXPECT_FALSE(pad.HasDevice());
    EXPECT_EQ(pad.GetDeviceCount(), 0);
    EXPECT_EQ(pad.m_nMaxDevices, MAX_JOY_DEVICES);
    EXPECT_TRUE(IsAllZero(pad.m_devices, sizeof(pad.m_devices)));
}

TEST_F(JoyPadTest, CreateAsksForTheAnsiVersion8Interface)
{
    CJoyPadProbe pad;
    EXPECT_EQ(pad.Create(GetModuleHandleA(nullptr)), DI_OK);
    EXPECT_EQ(pad.m_hr, DI_OK);
    EXPECT_FALSE(pad.m_pDI.IsNull());
    EXPECT_EQ(vpad::RecordedCalls(), std::vector<std::string>{"DirectInput8Create version=0x0800 iid=" +
                                                              vpad::FormatGuid(IID_IDirectInput8A) + " -> 0x00000000"});
}

TEST_F(JoyPadTest, EnumerationKeepsAtMostTenWholeRecordsInOrder)
{
    struct Case
    {
        int attached;
        int listed;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{10, 10}, Case{11, 10}, Case{16, 10}})
    {
        SCOPED_TRACE("attached " + std::to_string(c.attached));
        vpad::Reset();
        CJoyPadProbe& pad = MakeEnumeratedPad(c.attached);
        EXPECT_EQ(pad.GetDeviceCount(), c.listed);
        // The callback stops the enumeration at the tenth, so an eleventh is never offered.
        EXPECT_EQ(vpad::RecordedCalls().back(), "DirectInput.EnumDevices class=4 flags=0x00000001 reported=" +
                                                    std::to_string(c.listed) + " -> 0x00000000");
        for (int i = 0; i < c.listed; ++i)
        {
            const DIDEVICEINSTANCEA& entry = pad.m_devices[i];
            EXPECT_EQ(entry.dwSize, 580u);
            EXPECT_TRUE(IsEqualGUID(entry.guidInstance, vpad::InstanceGuid(i)));
            EXPECT_TRUE(IsEqualGUID(entry.guidProduct, ProductGuid(i)));
            EXPECT_EQ(entry.wUsage, 0x05);
            EXPECT_STREQ(pad.GetProductName(i), ("Pad number " + std::to_string(i)).c_str());
        }
        for (int i = c.listed; i < MAX_JOY_DEVICES; ++i)
            EXPECT_TRUE(IsAllZero(&pad.m_devices[i], sizeof(DIDEVICEINSTANCEA)));
        EXPECT_EQ(pad.m_nMaxDevices, MAX_JOY_DEVICES);
        m_pad.reset();
        EXPECT_EQ(vpad::LiveObjects(), 0);
    }
}

// An enumerator that ignores DIENUM_STOP, as a faulty driver's might: the callback called directly.
TEST_F(JoyPadTest, CallbackPastAFullListCopiesNothing)
{
    CJoyPadProbe pad;
    std::memset(&pad.m_state, 0xAB, sizeof(pad.m_state));
    DIDEVICEINSTANCEA record;
    std::memset(&record, 0x5A, sizeof(record));
    record.dwSize = sizeof(record);
    std::vector<BOOL> answers;
    for (int i = 0; i < 16; ++i)
        answers.push_back(CJoyPad::EnumJoysticksCallback(&record, &pad));
    std::vector<BOOL> expected(16, DIENUM_STOP);
    std::fill(expected.begin(), expected.begin() + MAX_JOY_DEVICES - 1, DIENUM_CONTINUE);
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(pad.GetDeviceCount(), MAX_JOY_DEVICES);
    EXPECT_EQ(pad.m_nMaxDevices, MAX_JOY_DEVICES);
    std::vector<unsigned char> untouched(sizeof(pad.m_state), 0xAB);
    EXPECT_EQ(std::memcmp(&pad.m_state, untouched.data(), untouched.size()), 0);
}

TEST_F(JoyPadTest, ProductNamesFillAtMostTheFieldAndEndInATerminator)
{
    const size_t room = sizeof(DIDEVICEINSTANCEA::tszProductName) - 1;
    ASSERT_EQ(room, 259u);
    struct Case
    {
        size_t length;
        size_t kept;
    };
    const Case cases[] = {{1, 1}, {room, room}, {room + 1, room}, {300, room}};
    std::vector<vpad::Controller> controllers;
    for (size_t i = 0; i < std::size(cases); ++i)
        controllers.push_back(
            {std::string(cases[i].length, static_cast<char>('a' + i)), ProductGuid(static_cast<int>(i))});
    vpad::SetControllers(controllers);
    m_pad = std::make_unique<CJoyPadProbe>();
    m_pad->Create(GetModuleHandleA(nullptr));
    m_pad->EnumJoysticks();
    ASSERT_EQ(m_pad->GetDeviceCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE("name of " + std::to_string(cases[i].length) + " bytes");
        const std::string kept(cases[i].kept, static_cast<char>('a' + i));
        EXPECT_EQ(m_pad->GetProductName(static_cast<int>(i)), kept);
        EXPECT_EQ(std::string(m_pad->m_devices[i].tszInstanceName), kept);
        EXPECT_TRUE(IsEqualGUID(m_pad->m_devices[i].guidProduct, ProductGuid(static_cast<int>(i))));
    }

    // A record whose names fill both fields with no terminator, as no enumerator should pass.
    CJoyPadProbe direct;
    DIDEVICEINSTANCEA record;
    std::memset(&record, 0, sizeof(record));
    record.dwSize = sizeof(record);
    std::memset(record.tszInstanceName, 'i', sizeof(record.tszInstanceName));
    std::memset(record.tszProductName, 'p', sizeof(record.tszProductName));
    CJoyPad::EnumJoysticksCallback(&record, &direct);
    EXPECT_EQ(direct.GetProductName(0), std::string(room, 'p'));
    EXPECT_EQ(std::string(direct.m_devices[0].tszInstanceName), std::string(room, 'i'));
}

TEST_F(JoyPadTest, FailedCreateLeavesNoInterfaceAndNothingToEnumerate)
{
    const HRESULT failure = E_OUTOFMEMORY;
    vpad::InjectFault(vpad::FaultPoint::DirectInput8Create, failure);
    CJoyPadProbe& pad = MakeEnumeratedPad(2);
    EXPECT_EQ(pad.m_hr, failure);
    EXPECT_TRUE(pad.m_pDI.IsNull());
    EXPECT_EQ(pad.GetDeviceCount(), 0);
    EXPECT_EQ(vpad::RecordedCalls().size(), 1u); // DirectInput8Create only
    EXPECT_FALSE(pad.CreateJoyDevice(0, nullptr, EXCLUSIVE_FOREGROUND));
    EXPECT_EQ(pad.m_hr, DIERR_NOTINITIALIZED);
    EXPECT_EQ(vpad::RecordedCalls().size(), 1u);
}

TEST_F(JoyPadTest, OpeningUsesTheProductGuidTheStandardFormatAndTheFullRange)
{
    CTopLevelWindow window;
    CJoyPadProbe& pad = MakeEnumeratedPad(3);
    size_t before = vpad::RecordedCalls().size();
    // Entry 1, so the product GUID cannot be mistaken for a default.
    ASSERT_TRUE(pad.CreateJoyDevice(1, window.Get(), EXCLUSIVE_FOREGROUND));
    EXPECT_EQ(pad.m_hr, DI_OK);
    EXPECT_EQ(CallsSince(vpad::RecordedCalls(), before),
              (std::vector<std::string>{
                  "DirectInput.CreateDevice guid=" + vpad::FormatGuid(ProductGuid(1)) + " pad=1 -> 0x00000000",
                  "pad1.SetDataFormat size=272 objects=164 flags=0x00000001 -> 0x00000000",
                  "pad1.SetCooperativeLevel hwnd=" + HwndText(window.Get()) + " flags=0x00000005 -> 0x00000000",
                  "pad1.SetProperty DIPROP_RANGE size=24 header=16 obj=0 how=0 min=-1000 max=1000 "
                  "-> 0x00000000",
              }));
    EXPECT_EQ(pad.m_range.diph.dwSize, sizeof(DIPROPRANGE));
    EXPECT_EQ(pad.m_range.diph.dwHeaderSize, sizeof(DIPROPHEADER));
    EXPECT_EQ(pad.m_range.diph.dwObj, 0u);
    EXPECT_EQ(pad.m_range.diph.dwHow, static_cast<DWORD>(DIPH_DEVICE));
    EXPECT_EQ(pad.m_range.lMin, -1000);
    EXPECT_EQ(pad.m_range.lMax, 1000);
}

TEST_F(JoyPadTest, EachFailingOpeningStepEndsTheOpeningAndUndoesNothing)
{
    struct Case
    {
        vpad::FaultPoint point;
        HRESULT hr;
        size_t callsMade;
        bool deviceKept;
    };
    const Case cases[] = {
        {vpad::FaultPoint::CreateDevice, DIERR_DEVICENOTREG, 1, false},
        {vpad::FaultPoint::SetDataFormat, DIERR_INVALIDPARAM, 2, true},
        {vpad::FaultPoint::SetCooperativeLevel, E_HANDLE, 3, true},
        {vpad::FaultPoint::SetProperty, DIERR_UNSUPPORTED, 4, true},
    };
    CTopLevelWindow window;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(vpad::FaultPointName(c.point));
        vpad::Reset();
        vpad::InjectFault(c.point, c.hr);
        CJoyPadProbe& pad = MakeEnumeratedPad(1);
        size_t before = vpad::RecordedCalls().size();
        EXPECT_FALSE(pad.CreateJoyDevice(0, window.Get(), EXCLUSIVE_FOREGROUND));
        EXPECT_EQ(pad.m_hr, c.hr);
        EXPECT_EQ(pad.HasDevice(), c.deviceKept);
        std::vector<std::string> calls = CallsSince(vpad::RecordedCalls(), before);
        ASSERT_EQ(calls.size(), c.callsMade);
        char suffix[24];
        std::snprintf(suffix, sizeof(suffix), " -> 0x%08lX", static_cast<unsigned long>(c.hr));
        EXPECT_NE(calls.back().find(suffix), std::string::npos) << calls.back();
        m_pad.reset();
        EXPECT_EQ(vpad::LiveObjects(), 0);
    }
}

TEST_F(JoyPadTest, WithoutADeviceEveryWrapperReportsNotInitializedAndCallsNothing)
{
    CJoyPadProbe& pad = MakeEnumeratedPad(0);
    size_t before = vpad::RecordedCalls().size();
    std::memset(&pad.m_state, 0xAB, sizeof(pad.m_state));
    struct Case
    {
        const char* name;
        HRESULT (*call)(CJoyPadProbe&);
    };
    const Case cases[] = {
        {"SetCoopLevel", [](CJoyPadProbe& p) { return p.SetCoopLevel(nullptr, EXCLUSIVE_FOREGROUND); }},
        {"Acquire", [](CJoyPadProbe& p) { return p.Acquire(); }},
        {"SetAxisRange", [](CJoyPadProbe& p) { return p.SetAxisRange(); }},
        {"ReadState", [](CJoyPadProbe& p) { return p.ReadState(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pad.m_hr = S_OK;
        EXPECT_EQ(c.call(pad), DIERR_NOTINITIALIZED);
        EXPECT_EQ(pad.m_hr, DIERR_NOTINITIALIZED);
    }
    EXPECT_FALSE(pad.HasDevice());
    EXPECT_TRUE(IsAllZero(&pad.m_state, sizeof(pad.m_state)));
    EXPECT_EQ(vpad::RecordedCalls().size(), before);
}

TEST_F(JoyPadTest, TickReadsTheStickAndButtonsInTheProgramsRange)
{
    CTopLevelWindow window;
    window.BringToFront();
    CJoyPadProbe& pad = MakeOpenedPad(window);
    vpad::PadState held;
    held.lX = -800;
    held.lY = 1500; // beyond the range: clamped
    held.buttons[1] = true;
    vpad::SetState(held);
    EXPECT_EQ(pad.Acquire(), DI_OK);
    EXPECT_EQ(pad.Poll(), DI_OK);
    EXPECT_EQ(pad.ReadState(), DI_OK);
    EXPECT_EQ(pad.m_hr, DI_OK);
    const DIJOYSTATE2& state = pad.GetState();
    EXPECT_EQ(state.lX, -800);
    EXPECT_EQ(state.lY, 1000);
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);
}

TEST_F(JoyPadTest, FailedReadLeavesTheWholeStateZero)
{
    CTopLevelWindow window;
    window.BringToFront();
    CJoyPadProbe& pad = MakeOpenedPad(window);
    vpad::PadState held;
    held.lX = 700;
    held.buttons[0] = true;
    vpad::SetState(held);
    vpad::InjectFault(vpad::FaultPoint::GetDeviceState, DIERR_INPUTLOST, 2);
    pad.Acquire();
    ASSERT_EQ(pad.ReadState(), DI_OK);
    ASSERT_EQ(pad.GetState().lX, 700);
    EXPECT_EQ(pad.ReadState(), DIERR_INPUTLOST);
    EXPECT_EQ(pad.m_hr, DIERR_INPUTLOST);
    EXPECT_TRUE(IsAllZero(&pad.GetState(), sizeof(DIJOYSTATE2)));
}

TEST_F(JoyPadTest, PollLeavesTheAcquireResultRecorded)
{
    CTopLevelWindow window;
    CTopLevelWindow other;
    CJoyPadProbe& pad = MakeOpenedPad(window);
    other.BringToFront();
    EXPECT_EQ(pad.Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(pad.Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pad.m_hr, DIERR_OTHERAPPHASPRIO);
}

TEST_F(JoyPadTest, TeardownUnacquiresThenReleasesTheDeviceThenTheInterface)
{
    CTopLevelWindow window;
    window.BringToFront();
    CJoyPadProbe& pad = MakeOpenedPad(window);
    pad.Acquire();
    size_t before = vpad::RecordedCalls().size();
    m_pad.reset();
    EXPECT_EQ(CallsSince(vpad::RecordedCalls(), before), (std::vector<std::string>{
                                                             "pad0.Unacquire -> 0x00000000",
                                                             "pad0.Release -> 0",
                                                             "DirectInput.Release -> 0",
                                                         }));
}

TEST_F(JoyPadTest, TeardownWithoutADeviceReleasesOnlyWhatWasCreated)
{
    for (bool created : {true, false})
    {
        SCOPED_TRACE(created ? "interface created" : "interface failed");
        vpad::Reset();
        if (!created)
            vpad::InjectFault(vpad::FaultPoint::DirectInput8Create, E_FAIL);
        MakeEnumeratedPad(0);
        size_t before = vpad::RecordedCalls().size();
        m_pad.reset();
        EXPECT_EQ(CallsSince(vpad::RecordedCalls(), before),
                  created ? std::vector<std::string>{"DirectInput.Release -> 0"} : std::vector<std::string>{});
        EXPECT_EQ(vpad::LiveObjects(), 0);
    }
}

} // namespace
