#include "zantry/field/FieldShare.h"
#include "zantry/side/CallerProcess.h"
#include "zantry/view/FieldView.h"

#include <windows.h>

// ZantryField.exe PID: the field view of the stand-in library loaded in process PID, which starts
// it. It ends when that process does.

namespace {

const wchar_t ABOUT[] = L"ZantryField.exe draws the simulated models of the stand-in ZantryLib.DLL beside it.\n\n"
                        L"The library starts it when FIELD=1 is set in ZantryLib.ini (or ZANTRY_FIELD=1 in the "
                        L"environment); it is not started by hand.";

} // namespace

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevious*/, LPSTR pArguments, int /*nShow*/)
{
    const void* pShare = nullptr;
    HANDLE hLibraryProcess = nullptr;
    if (const int nExit = OpenCallerShare(pArguments, L"Zantry field", ABOUT, FieldShareName, sizeof(FieldShare),
                                          pShare, hLibraryProcess))
        return nExit;
    CFieldView view(static_cast<const FieldShare*>(pShare)->snapshot);
    return view.Run(hLibraryProcess) ? 0 : 1;
}
