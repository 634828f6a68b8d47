#include "vpad/VirtualDevice.h"

#include "vpad/KeyboardStick.h"
#include "vpad/DeviceOwner.h"
#include "vpad/InterfaceQuery.h"
#include "vpad/VirtualPad.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vpad {
namespace {

// DirectInput's range before a program sets one.
const LONG DEFAULT_RANGE_MIN = 0;
const LONG DEFAULT_RANGE_MAX = 65535;
// A data format must have this many objects, besides the size of DIJOYSTATE2, to be accepted.
const DWORD STANDARD_JOYSTICK_OBJECTS = 164;
// DirectInput shows a pressed button by the high bit of its byte.
const BYTE BUTTON_PRESSED = 0x80;
// A hat at rest reads as all bits set, since 0 would mean that it points north.
const DWORD POV_CENTRED = 0xFFFFFFFF;

// The digits are a minimum width without the 0x: 5 with 8 digits gives 0x00000005. A 64-bit value
// needs at most 16 digits, so the text fits its 24 bytes.
std::string Hex(unsigned long long value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof(text), "0x%0*llX", digits, value);
    return text;
}

} // namespace

CVirtualDevice::CVirtualDevice(CDeviceOwner* pParent, int nPad)
    : m_pParent(pParent),
      m_nPad(nPad),
      m_cRef(1),
      m_bFormatSet(false),
      m_bAcquired(false),
      m_hWnd(nullptr),
      m_dwCoopFlags(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
      m_lMin(DEFAULT_RANGE_MIN),
      m_lMax(DEFAULT_RANGE_MAX)
{
    m_pParent->HoldForDevice();
    CVirtualPad::Instance().ObjectCreated();
}

CVirtualDevice::~CVirtualDevice()
{
    CVirtualPad::Instance().ObjectDestroyed();
    // This may delete the parent, so nothing may use it afterwards.
    m_pParent->DropForDevice();
}

// Passes hr through, so that a method can journal and return in one statement. The text for
// controller 0 starts like pad0.Poll and ends with the result.
HRESULT CVirtualDevice::Record(const std::string& call, HRESULT hr) const
{
    CVirtualPad::Instance().Record("pad" + std::to_string(m_nPad) + "." + call + ResultSuffix(hr));
    return hr;
}

// The null test matters because GetForegroundWindow can give null too, which would otherwise match
// a device with no window.
bool CVirtualDevice::InForeground() const
{
    return m_hWnd != nullptr && GetForegroundWindow() == m_hWnd;
}

// Foreground access ends when the bound window leaves the foreground; the next call notices it.
bool CVirtualDevice::LoseIfBackground()
{
    // Background access and a device that is not acquired have nothing to lose.
    if (!m_bAcquired || (m_dwCoopFlags & DISCL_FOREGROUND) == 0 || InForeground())
        return false;
    m_bAcquired = false;
    return true;
}

// A loss is reported once: it clears the acquired flag, so the first read gives DIERR_INPUTLOST
// and later ones DIERR_NOTACQUIRED until Acquire succeeds again.
HRESULT CVirtualDevice::CheckReadable()
{
    if (LoseIfBackground())
        return DIERR_INPUTLOST;
    return m_bAcquired ? DI_OK : DIERR_NOTACQUIRED;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::QueryInterface(REFIID riid, void** ppvObject)
{
    return QueryOneInterface(riid, ppvObject, IID_IDirectInputDevice8A, static_cast<IDirectInputDevice8A*>(this),
                             m_cRef);
}

ULONG STDMETHODCALLTYPE CVirtualDevice::AddRef()
{
    ULONG count = ++m_cRef;
    CVirtualPad::Instance().Record("pad" + std::to_string(m_nPad) + ".AddRef -> " + std::to_string(count));
    return count;
}

ULONG STDMETHODCALLTYPE CVirtualDevice::Release()
{
    // The count is kept in a local because the member is gone after the delete. The last release
    // also lets go of the parent, through the destructor.
    ULONG count = --m_cRef;
    CVirtualPad::Instance().Record("pad" + std::to_string(m_nPad) + ".Release -> " + std::to_string(count));
    if (count == 0)
        delete this;
    return count;
}

// The format is checked but not stored, as GetDeviceState fills a DIJOYSTATE2 in any case. The
// first failure decides the result, and a failed call leaves an earlier accepted format in force.
HRESULT STDMETHODCALLTYPE CVirtualDevice::SetDataFormat(LPCDIDATAFORMAT lpdf)
{
    HRESULT hr = CVirtualPad::Instance().NextCall(FaultPoint::SetDataFormat);
    if (SUCCEEDED(hr) && lpdf == nullptr)
        return Record("SetDataFormat", DIERR_INVALIDPARAM);
    if (SUCCEEDED(hr) && m_bAcquired)
        hr = DIERR_ACQUIRED;
    if (SUCCEEDED(hr) && (lpdf->dwSize != sizeof(DIDATAFORMAT) || lpdf->dwObjSize != sizeof(DIOBJECTDATAFORMAT)))
        hr = DIERR_INVALIDPARAM;
    // Only the standard DIJOYSTATE2 layout is served.
    if (SUCCEEDED(hr) && (lpdf->dwDataSize != sizeof(DIJOYSTATE2) || lpdf->dwNumObjs != STANDARD_JOYSTICK_OBJECTS))
        hr = E_NOTIMPL;
    if (SUCCEEDED(hr))
        m_bFormatSet = true;
    // An injected failure skips the null check above, so lpdf may still be null here.
    std::string call = "SetDataFormat";
    if (lpdf != nullptr)
        call += " size=" + std::to_string(lpdf->dwDataSize) + " objects=" + std::to_string(lpdf->dwNumObjs) +
                " flags=" + Hex(lpdf->dwFlags, 8);
    return Record(call, hr);
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags)
{
    HRESULT hr = CVirtualPad::Instance().NextCall(FaultPoint::SetCooperativeLevel);
    const DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    // Exactly one flag of each pair must be set: exclusive together with nonexclusive fails, and
    // so does neither of them.
    bool oneAccess = ((dwFlags & DISCL_EXCLUSIVE) != 0) != ((dwFlags & DISCL_NONEXCLUSIVE) != 0);
    bool oneScope = ((dwFlags & DISCL_FOREGROUND) != 0) != ((dwFlags & DISCL_BACKGROUND) != 0);
    if (SUCCEEDED(hr) && m_bAcquired)
        hr = DIERR_ACQUIRED;
    if (SUCCEEDED(hr) && ((dwFlags & ~known) != 0 || !oneAccess || !oneScope))
        hr = DIERR_INVALIDPARAM;
    if (SUCCEEDED(hr))
    {
        // Only shared background use needs no window; any window must be one of this process's top-level ones.
        bool windowOptional = dwFlags == (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
        // Filled by GetWindowThreadProcessId, whose returned thread id the comma expression below
        // drops before the process ids are compared. The test for windowOptional is exact, so
        // adding DISCL_NOWINKEY to shared background use makes a window necessary.
        DWORD processId = 0;
        if (hwnd == nullptr && !windowOptional)
            hr = E_HANDLE;
        else if (hwnd != nullptr && (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0 ||
                                     (GetWindowThreadProcessId(hwnd, &processId), processId != GetCurrentProcessId())))
            hr = E_HANDLE;
    }
    // Window and flags change together and only on success, so a refused call keeps the earlier
    // level.
    if (SUCCEEDED(hr))
    {
        m_hWnd = hwnd;
        m_dwCoopFlags = dwFlags;
    }
    return Record("SetCooperativeLevel hwnd=" + Hex(reinterpret_cast<uintptr_t>(hwnd), 8) + " flags=" + Hex(dwFlags, 8),
                  hr);
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph)
{
    HRESULT hr = CVirtualPad::Instance().NextCall(FaultPoint::SetProperty);
    // Predefined properties are small integers in the place of a GUID's address.
    uintptr_t property = reinterpret_cast<uintptr_t>(&rguidProp);
    // Only the addresses are compared. Reading a GUID through such a reference would access memory
    // at a tiny address.
    bool isRange = property == reinterpret_cast<uintptr_t>(&DIPROP_RANGE);
    if (SUCCEEDED(hr) && pdiph == nullptr)
        hr = DIERR_INVALIDPARAM;
    if (SUCCEEDED(hr) && !isRange)
        hr = E_NOTIMPL;
    if (SUCCEEDED(hr))
        hr = SetRange(pdiph);
    std::string call = "SetProperty ";
    // An address up to 0xFFFF is written as the property's number, a larger one as a real GUID.
    call += isRange ? "DIPROP_RANGE" : (property <= 0xFFFF ? "prop=" + std::to_string(property) : "prop=guid");
    if (isRange && pdiph != nullptr)
    {
        call += " size=" + std::to_string(pdiph->dwSize) + " header=" + std::to_string(pdiph->dwHeaderSize) +
                " obj=" + std::to_string(pdiph->dwObj) + " how=" + std::to_string(pdiph->dwHow);
        // The range fields are read only if the caller's size says that they are there.
        if (pdiph->dwSize == sizeof(DIPROPRANGE))
        {
            const DIPROPRANGE* range = reinterpret_cast<const DIPROPRANGE*>(pdiph);
            call += " min=" + std::to_string(range->lMin) + " max=" + std::to_string(range->lMax);
        }
    }
    return Record(call, hr);
}

// A device-wide range sets every axis; ranges of single axes are not served.
HRESULT CVirtualDevice::SetRange(LPCDIPROPHEADER pdiph)
{
    // Both sizes must match before the header may be treated as the start of a DIPROPRANGE.
    if (pdiph->dwSize != sizeof(DIPROPRANGE) || pdiph->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (pdiph->dwHow != DIPH_DEVICE)
        return E_NOTIMPL;
    const DIPROPRANGE* range = reinterpret_cast<const DIPROPRANGE*>(pdiph);
    // With DIPH_DEVICE the object id must be 0. The range needs a minimum below its maximum: -1000
    // to 1000 passes, 0 to 0 does not.
    if (pdiph->dwObj != 0 || range->lMin >= range->lMax)
        return DIERR_INVALIDPARAM;
    m_lMin = range->lMin;
    m_lMax = range->lMax;
    return DI_OK;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::Acquire()
{
    // An acquisition whose window went to the back is dropped first. Acquire then answers
    // DIERR_OTHERAPPHASPRIO for it, where the stale flag would have given DI_NOEFFECT.
    LoseIfBackground();
    HRESULT hr = DI_OK;
    if (!m_bFormatSet)
        hr = DIERR_INVALIDPARAM;
    else if (m_bAcquired)
        hr = DI_NOEFFECT;
    else if ((m_dwCoopFlags & DISCL_FOREGROUND) != 0 && !InForeground())
        hr = DIERR_OTHERAPPHASPRIO;
    else
        m_bAcquired = true;
    return Record("Acquire", hr);
}

// Format, window and range stay set for the next Acquire. DI_NOEFFECT is a success code, so a
// second Unacquire does not fail.
HRESULT STDMETHODCALLTYPE CVirtualDevice::Unacquire()
{
    HRESULT hr = m_bAcquired ? DI_OK : DI_NOEFFECT;
    m_bAcquired = false;
    return Record("Unacquire", hr);
}

// Fetches no input: it only tests access, and GetDeviceState asks the source itself.
HRESULT STDMETHODCALLTYPE CVirtualDevice::Poll()
{
    HRESULT hr = CVirtualPad::Instance().NextCall(FaultPoint::Poll);
    if (SUCCEEDED(hr))
        hr = CheckReadable();
    return Record("Poll", hr);
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetDeviceState(DWORD cbData, LPVOID lpvData)
{
    HRESULT hr = CVirtualPad::Instance().NextCall(FaultPoint::GetDeviceState);
    if (SUCCEEDED(hr) && (lpvData == nullptr || cbData != sizeof(DIJOYSTATE2)))
        hr = DIERR_INVALIDPARAM;
    // Tested after the arguments, so a call with a bad buffer does not use up the single
    // DIERR_INPUTLOST.
    if (SUCCEEDED(hr))
        hr = CheckReadable();
    std::string call = "GetDeviceState size=" + std::to_string(cbData);
    if (SUCCEEDED(hr))
    {
        DIJOYSTATE2& state = *static_cast<DIJOYSTATE2*>(lpvData);
        FillState(state);
        call += " lX=" + std::to_string(state.lX) + " lY=" + std::to_string(state.lY) + " buttons=";
        // Lists the pressed buttons by index from 0, as in 0,3, or a dash if there are none.
        std::string pressed;
        for (int i = 0; i < 128; ++i)
            if (state.rgbButtons[i] != 0)
                pressed += (pressed.empty() ? "" : ",") + std::to_string(i);
        call += pressed.empty() ? "-" : pressed;
    }
    return Record(call, hr);
}

// Controller 0 follows the state source, clamped to the range; every other axis rests in the middle.
// The keyboard counts only while the bound window is in front, as keys typed elsewhere are not ours.
void CVirtualDevice::FillState(DIJOYSTATE2& state) const
{
    // Fields not set below, such as velocities and forces, read as zero.
    std::memset(&state, 0, sizeof(state));
    // The width is taken in 64 bits, since that of a full LONG range does not fit a LONG. A range
    // of 0 to 65535 gives 32767, and -1000 to 1000 gives 0.
    LONG centre = static_cast<LONG>(m_lMin + (static_cast<long long>(m_lMax) - m_lMin) / 2);
    state.lX = state.lY = state.lZ = centre;
    state.lRx = state.lRy = state.lRz = centre;
    state.rglSlider[0] = state.rglSlider[1] = centre;
    for (DWORD& pov : state.rgdwPOV)
        pov = POV_CENTRED;
    if (m_nPad != 0)
        return;
    CVirtualPad& pad = CVirtualPad::Instance();
    // InForeground needs a bound window, so in keyboard mode a program that bound none gets no
    // held keys, even with background access.
    PadState source =
        pad.Settings().keyboard
            ? CKeyboardStick::StateOf(InForeground() ? CKeyboardStick::HeldKeys() : StickKeys(), m_lMin, m_lMax)
            : pad.CurrentState();
    // The source may lie outside the range: with -1000 to 1000, an lX of 5000 reads as 1000.
    // SetRange keeps the minimum below the maximum, as std::clamp requires.
    state.lX = std::clamp<LONG>(source.lX, m_lMin, m_lMax);
    state.lY = std::clamp<LONG>(source.lY, m_lMin, m_lMax);
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
        state.rgbButtons[i] = source.buttons[i] ? BUTTON_PRESSED : 0;
}

// This method and those after it ignore their arguments, write no output, journal nothing and
// return E_NOTIMPL.
HRESULT STDMETHODCALLTYPE CVirtualDevice::GetCapabilities(LPDIDEVCAPS)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetProperty(REFGUID, LPDIPROPHEADER)
{
    return E_NOTIMPL;
}

// There is no buffered input; a program gets its input from GetDeviceState.
HRESULT STDMETHODCALLTYPE CVirtualDevice::GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD)
{
    return E_NOTIMPL;
}

// The handle is not kept and no event is signalled, so a program has to keep asking for the state.
HRESULT STDMETHODCALLTYPE CVirtualDevice::SetEventNotification(HANDLE)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetDeviceInfo(LPDIDEVICEINSTANCEA)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::RunControlPanel(HWND, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::Initialize(HINSTANCE, DWORD, REFGUID)
{
    return E_NOTIMPL;
}

// The output pointer is left as it was, so a caller must go by the result and not by the pointer.
HRESULT STDMETHODCALLTYPE CVirtualDevice::CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetEffectInfo(LPDIEFFECTINFOA, REFGUID)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetForceFeedbackState(LPDWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::SendForceFeedbackCommand(DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::Escape(LPDIEFFESCAPE)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::SendDeviceData(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::BuildActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::SetActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CVirtualDevice::GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA)
{
    return E_NOTIMPL;
}

} // namespace vpad
