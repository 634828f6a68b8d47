// Entry of the DLL form only: the program that loads it cannot read the in-memory record, which
// would otherwise grow by every call for as long as the program runs.
#include "vpad/VirtualPad.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        vpad::CVirtualPad::Instance().KeepRecord(false);
    return TRUE;
}
