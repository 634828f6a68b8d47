#include "NoticeLink.h"

#include "zantry/notice/NoticeShare.h"
#include "zantry/side/SideProgram.h"

#include <cstring>

const char CNoticeLink::NOTICE_PROGRAM[] = "ZantryNotice.exe";

CNoticeLink::~CNoticeLink()
{
    if (m_hMapping != nullptr)
        CloseHandle(m_hMapping);
}

bool CNoticeLink::Open(const std::vector<std::string>& problems, std::string& error)
{
    const std::string name = NoticeShareName(GetCurrentProcessId());
    HANDLE hMapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(NoticeShare), name.c_str());
    if (hMapping == nullptr || GetLastError() == ERROR_ALREADY_EXISTS)
    {
        // Another program's memory under this process's name is never shown as ours.
        error = "ZantryLib: the settings window's memory cannot be made (error " + std::to_string(GetLastError()) +
                "); no settings window";
        if (hMapping != nullptr)
            CloseHandle(hMapping);
        return false;
    }
    NoticeShare* pShare = static_cast<NoticeShare*>(MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, sizeof(NoticeShare)));
    if (pShare == nullptr)
    {
        error = "ZantryLib: the settings window's memory cannot be mapped (error " + std::to_string(GetLastError()) +
                "); no settings window";
        CloseHandle(hMapping);
        return false;
    }
    const std::string text = NoticeText(problems, NOTICE_TEXT_SIZE);
    pShare->cbSize = sizeof(NoticeShare);
    pShare->nLength = static_cast<std::uint32_t>(text.size());
    std::memcpy(pShare->text, text.data(), text.size());
    UnmapViewOfFile(pShare);
    if (!StartSideProgram(NOTICE_PROGRAM, "the settings window", error))
    {
        CloseHandle(hMapping);
        return false;
    }
    m_hMapping = hMapping;
    return true;
}
