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
    const void* pView = nullptr;
    HANDLE hCaller = nullptr;
    if (const int nExit = OpenCallerShare(pArguments, CNoticeWindow::TITLE, ABOUT, NoticeShareName, sizeof(NoticeShare),
                                          pView, hCaller))
        return nExit;
    const NoticeShare* pShare = static_cast<const NoticeShare*>(pView);
    const std::uint32_t nLength = pShare->nLength;
    if (nLength > NOTICE_TEXT_SIZE)
        return 3; // not the library this program was built with
    CNoticeWindow window(std::string(pShare->text, nLength));
    UnmapViewOfFile(pShare);
    return window.Run(hCaller) ? 0 : 1;
}
