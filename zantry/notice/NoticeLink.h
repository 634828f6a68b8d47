#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The library's end of its settings window: the problems shared under the caller's process id and
// ZantryNotice.exe beside the library, which shows them until the user closes it or the caller's
// process ends. A window of its own process, so that the caller's dialogs, boxes and message loop
// stay as they are and no call waits for it.
class CNoticeLink
{
public:
    static const char NOTICE_PROGRAM[];

    CNoticeLink() = default;
    ~CNoticeLink();
    CNoticeLink(const CNoticeLink&) = delete;
    CNoticeLink& operator=(const CNoticeLink&) = delete;

    // Shares the problems and starts the window; on failure, why.
    bool Open(const std::vector<std::string>& problems, std::string& error);

private:
    HANDLE m_hMapping = nullptr; // held for the window to read whenever it starts
};
