#pragma once

namespace vpad {

// The DirectInput object a virtual device holds a reference on, so either may be released first.
// These references stay out of the journal, which shows only the program's own calls.
class CDeviceOwner
{
public:
    virtual void HoldForDevice() = 0;
    virtual void DropForDevice() = 0;

protected:
    ~CDeviceOwner() = default;
};

} // namespace vpad
