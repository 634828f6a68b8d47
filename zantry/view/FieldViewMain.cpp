#include "zantry/field/FieldShare.h"
#include "zantry/side/CallerProcess.h"
#include "zantry/view/FieldView.h"

#include <windows.h>

// ZantryField.exe PID: the field view of the stand-in library loaded in process PID, which starts
// it. It ends when that process does.

namespace {

const char ABOUT[] = "ZantryField.exe draws the simulated models of the stand-in ZantryLib.DLL beside it.\n\n"
                     "The library starts it when FIELD=1 is set in ZantryLib.ini (or ZANTRY_FIELD=1 in the "
                     "environment); it is not started by hand.";

} // namespace

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevious*/, LPSTR pArguments, int /*nShow*/)
{
    const DWORD nProcessId = CallerProcessId(pArguments);
    if (nProcessId == 0)
    {
        MessageBoxA(nullptr, ABOUT, "Zantry field", MB_OK | MB_ICONINFORMATION);
        return 2;
    }
    HANDLE hLibraryProcess = nullptr;
    const FieldShare* pShare = static_cast<const FieldShare*>(
        OpenCallerShare(nProcessId, FieldShareName(nProcessId), sizeof(FieldShare), hLibraryProcess));
    if (pShare == nullptr)
        return 1; // the library's process has gone already
    if (pShare->cbSize != sizeof(FieldShare))
        return 3; // not the library this program was built with
    CFieldView view(pShare->snapshot);
    return view.Run(hLibraryProcess) ? 0 : 1;
}
