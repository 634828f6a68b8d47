#include "zantry/notice/NoticeShare.h"
#include "zantry/notice/NoticeWindow.h"
#include "zantry/side/CallerProcess.h"

#include <windows.h>

// ZantryNotice.exe PID: the settings problems of the library loaded in process PID, which starts
// it. It ends when the user closes it or when that process ends.

namespace {

const wchar_t ABOUT[] = L"ZantryNotice.exe shows the problems ZantryLib.DLL beside it finds in its settings.\n\n"
                        L"The library starts it when a setting in ZantryLib.ini or a ZANTRY_* variable is wrong; "
                        L"it is not started by hand.";

} // namespace

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevious*/, LPSTR pArguments, int /*nShow*/)
{
    const DWORD nProcessId = CallerProcessId(pArguments);
    if (nProcessId == 0)
    {
        MessageBoxW(nullptr, ABOUT, CNoticeWindow::TITLE, MB_OK | MB_ICONINFORMATION);
        return 2;
    }
    HANDLE hCaller = OpenProcess(SYNCHRONIZE, FALSE, nProcessId);
    HANDLE hMapping = OpenFileMappingA(FILE_MAP_READ, FALSE, NoticeShareName(nProcessId).c_str());
    if (hCaller == nullptr || hMapping == nullptr)
        return 1; // the library's process has gone already
    const NoticeShare* pShare =
        static_cast<const NoticeShare*>(MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, sizeof(NoticeShare)));
    if (pShare == nullptr || pShare->cbSize != sizeof(NoticeShare))
        return 3; // not the library this program was built with
    const std::uint32_t nLength = pShare->nLength;
    if (nLength > NOTICE_TEXT_SIZE)
        return 3;
    CNoticeWindow window(std::string(pShare->text, nLength));
    UnmapViewOfFile(pShare);
    CloseHandle(hMapping);
    return window.Run(hCaller) ? 0 : 1;
}
