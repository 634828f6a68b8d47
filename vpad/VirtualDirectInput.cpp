#include "vpad/VirtualDirectInput.h"

#include "vpad/VirtualDevice.h"
#include "vpad/VirtualPad.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vpad {

// Ties the limit on names to the field that EnumDevices copies them into.
static_assert(MAX_NAME_BYTES + 1 == sizeof(DIDEVICEINSTANCEA::tszProductName),
              "a longest name and its zero fill the field");

CVirtualDirectInput::CVirtualDirectInput() : CDirectInputObject(nullptr)
{
    CVirtualPad::Instance().ObjectCreated();
}

CVirtualDirectInput::~CVirtualDirectInput()
{
    CVirtualPad::Instance().ObjectDestroyed();
}

// Only the first field varies: index 3 gives 0x7E1D0003. The GUID stands for a place in the list,
// not for a certain controller, so it finds another one if the list is reordered.
GUID CVirtualDirectInput::InstanceGuid(int index)
{
    return {
        0x7E1D0000ul + static_cast<unsigned long>(index), 0xD1A0, 0x11EE, {0x80, 0x00, 'V', 'P', 'A', 'D', 'I', 'N'}};
}

DIDEVICEINSTANCEA CVirtualDirectInput::DeviceRecord(int index, const Controller& controller)
{
    DIDEVICEINSTANCEA instance;
    std::memset(&instance, 0, sizeof(instance));
    instance.dwSize = sizeof(instance);
    instance.guidInstance = InstanceGuid(index);
    instance.guidProduct = controller.guidProduct;
    instance.dwDevType = DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8) | DIDEVTYPE_HID;
    std::strncpy(instance.tszInstanceName, controller.productName.c_str(), MAX_PATH - 1);
    std::strncpy(instance.tszProductName, controller.productName.c_str(), MAX_PATH - 1);
    instance.wUsagePage = 0x01; // generic desktop
    instance.wUsage = 0x05;     // game pad
    return instance;
}

ULONG STDMETHODCALLTYPE CVirtualDirectInput::AddRef()
{
    ULONG count = CDirectInputObject::AddRef();
    CVirtualPad::Instance().Record("DirectInput.AddRef -> " + std::to_string(count));
    return count;
}

ULONG STDMETHODCALLTYPE CVirtualDirectInput::Release()
{
    CVirtualPad::Instance().Record("DirectInput.Release -> " + std::to_string(References() - 1));
    return CDirectInputObject::Release();
}

// Controllers match by instance or by product GUID; when several share a product GUID,
// the first in enumeration order opens.
HRESULT STDMETHODCALLTYPE CVirtualDirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                                            LPUNKNOWN pUnkOuter)
{
    CVirtualPad& pad = CVirtualPad::Instance();
    HRESULT hr = pad.NextCall(FaultPoint::CreateDevice);
    // The search runs even if the call is going to fail, so that the journal can name the
    // controller that was asked for; -1 means none.
    int found = -1;
    const std::vector<Controller>& controllers = pad.Settings().controllers;
    for (int i = 0; i < static_cast<int>(controllers.size()) && found < 0; ++i)
    {
        GUID instance = InstanceGuid(i);
        if (IsEqualGUID(rguid, instance) || IsEqualGUID(rguid, controllers[i].guidProduct))
            found = i;
    }
    // Cleared before the checks, so a failed call leaves the caller a null pointer.
    if (lplpDirectInputDevice != nullptr)
        *lplpDirectInputDevice = nullptr;
    if (SUCCEEDED(hr) && lplpDirectInputDevice == nullptr)
        hr = DIERR_INVALIDPARAM;
    if (SUCCEEDED(hr) && pUnkOuter != nullptr)
        hr = DIERR_NOAGGREGATION;
    if (SUCCEEDED(hr) && found < 0)
        hr = DIERR_DEVICENOTREG;
    // The new device starts with the caller's reference and takes one of its own on this object.
    if (SUCCEEDED(hr))
        *lplpDirectInputDevice = new CVirtualDevice(this, found);
    pad.Record("DirectInput.CreateDevice guid=" + FormatGuid(rguid) +
               " pad=" + (found < 0 ? std::string("none") : std::to_string(found)) + ResultSuffix(hr));
    return hr;
}

bool CVirtualDirectInput::EnumeratesGamepads(DWORD dwDevType, DWORD dwFlags)
{
    // The argument may be a device class or a device type, so both kinds are compared. A request
    // for DI8DEVTYPE_JOYSTICK finds nothing, as the controllers count as gamepads.
    bool classMatches =
        dwDevType == DI8DEVCLASS_ALL || dwDevType == DI8DEVCLASS_GAMECTRL || dwDevType == DI8DEVTYPE_GAMEPAD;
    // The virtual controllers have no force feedback.
    return classMatches && (dwFlags & DIEDFL_FORCEFEEDBACK) == 0;
}

HRESULT STDMETHODCALLTYPE CVirtualDirectInput::EnumDevices(DWORD dwDevType, LPDIENUMDEVICESCALLBACKA lpCallback,
                                                           LPVOID pvRef, DWORD dwFlags)
{
    CVirtualPad& pad = CVirtualPad::Instance();
    HRESULT hr = lpCallback == nullptr ? DIERR_INVALIDPARAM : DI_OK;
    int reported = 0;
    if (SUCCEEDED(hr) && EnumeratesGamepads(dwDevType, dwFlags))
    {
        // A copy: the callback may change the settings through the control API.
        std::vector<Controller> controllers = pad.Settings().controllers;
        for (int i = 0; i < static_cast<int>(controllers.size()); ++i)
        {
            DIDEVICEINSTANCEA instance = DeviceRecord(i, controllers[i]);
            ++reported;
            if (lpCallback(&instance, pvRef) == DIENUM_STOP)
                break;
        }
    }
    char flags[16];
    std::snprintf(flags, sizeof(flags), "0x%08lX", static_cast<unsigned long>(dwFlags));
    pad.Record("DirectInput.EnumDevices class=" + std::to_string(dwDevType) + " flags=" + flags +
               " reported=" + std::to_string(reported) + ResultSuffix(hr));
    return hr;
}

} // namespace vpad
