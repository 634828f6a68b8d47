#include "vpad/LayerDirectInput.h"

#include "vpad/VirtualDevice.h"
#include "vpad/VirtualDirectInput.h"
#include "vpad/VirtualPad.h"

namespace vpad {
namespace {

const int KEYBOARD_STICK = 0;
// An instance GUID of the layer's own: the virtual controller's, which may be the system's in tests,
// would make the layer take the system's first controller for the keyboard stick.
const GUID KEYBOARD_STICK_INSTANCE = {0x7E1D4B49, 0xD1A0, 0x11EE, {0x80, 0x00, 'K', 'E', 'Y', 'S', 'T', 'K'}};

// The program's callback and whether it asked to stop, while the system lists its controllers.
struct Enumeration
{
    LPDIENUMDEVICESCALLBACKA callback;
    LPVOID pvRef;
    bool stopped;
};

BOOL CALLBACK PassOn(LPCDIDEVICEINSTANCEA lpddi, LPVOID pvRef)
{
    Enumeration& enumeration = *static_cast<Enumeration*>(pvRef);
    BOOL result = enumeration.callback(lpddi, enumeration.pvRef);
    enumeration.stopped = result == DIENUM_STOP;
    return result;
}

} // namespace

CLayerDirectInput::CLayerDirectInput(IDirectInput8A* pSystem) : CDirectInputObject(pSystem)
{
}

bool CLayerDirectInput::IsKeyboardStick(REFGUID rguid)
{
    return IsEqualGUID(rguid, KEYBOARD_STICK_INSTANCE) || IsEqualGUID(rguid, KEYBOARD_STICK_PRODUCT);
}

HRESULT STDMETHODCALLTYPE CLayerDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                                          LPUNKNOWN pUnkOuter)
{
    if (!IsKeyboardStick(rguid))
        return Below()->CreateDevice(rguid, lplpDirectInputDevice, pUnkOuter);
    if (lplpDirectInputDevice == nullptr)
        return DIERR_INVALIDPARAM;
    *lplpDirectInputDevice = nullptr;
    if (pUnkOuter != nullptr)
        return DIERR_NOAGGREGATION;
    *lplpDirectInputDevice = new CVirtualDevice(this, KEYBOARD_STICK);
    return DI_OK;
}

// The keyboard stick comes after every controller of the system's, unless the program stopped first.
HRESULT STDMETHODCALLTYPE CLayerDirectInput::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback,
                                                         LPVOID pvRef, DWORD dwFlags)
{
    if (lpCallback == nullptr)
        return Below()->EnumDevices(dwDevType, lpCallback, pvRef, dwFlags);
    Enumeration enumeration = {lpCallback, pvRef, false};
    HRESULT hr = Below()->EnumDevices(dwDevType, PassOn, &enumeration, dwFlags);
    if (FAILED(hr) || enumeration.stopped || !CVirtualDirectInput::EnumeratesGamepads(dwDevType, dwFlags))
        return hr;
    DIDEVICEINSTANCEA instance =
        CVirtualDirectInput::DeviceRecord(KEYBOARD_STICK, CVirtualPad::Instance().Settings().controllers.front());
    instance.guidInstance = KEYBOARD_STICK_INSTANCE;
    lpCallback(&instance, pvRef);
    return hr;
}

HRESULT STDMETHODCALLTYPE CLayerDirectInput::GetDeviceStatus(REFGUID rguidInstance)
{
    return IsKeyboardStick(rguidInstance) ? DI_OK : Below()->GetDeviceStatus(rguidInstance);
}

} // namespace vpad
