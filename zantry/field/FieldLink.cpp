#include "FieldLink.h"

#include "zantry/ModuleFolder.h"

#include <new>

const char CFieldLink::VIEW_PROGRAM[] = "ZantryField.exe";

CFieldLink::~CFieldLink()
{
    if (m_pShare != nullptr)
        UnmapViewOfFile(m_pShare);
    if (m_hMapping != nullptr)
        CloseHandle(m_hMapping);
}

bool CFieldLink::Open(std::string& error)
{
    // The program's path is the library's own folder, never the caller's current one or PATH.
    const std::wstring folder = ModuleFolder();
    if (folder.empty())
    {
        error = "ZantryLib: the field view cannot start: the library's own folder is not known";
        return false;
    }
    const std::wstring program = folder + PathOf(VIEW_PROGRAM);
    const DWORD nProcessId = GetCurrentProcessId();
    const std::string name = FieldShareName(nProcessId);
    HANDLE hMapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FieldShare), name.c_str());
    if (hMapping == nullptr)
    {
        error = "ZantryLib: the field view's memory cannot be made (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    void* pView = MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, sizeof(FieldShare));
    if (pView == nullptr)
    {
        error = "ZantryLib: the field view's memory cannot be mapped (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(hMapping);
        return false;
    }
    FieldShare* pShare = new (pView) FieldShare{sizeof(FieldShare), CFieldSnapshot()};

    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(nProcessId);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_FORCEOFFFEEDBACK; // no busy cursor over the caller's window while it starts
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    {
        error = "ZantryLib: the field view cannot start: " + std::string(VIEW_PROGRAM) +
                " is missing beside the library or cannot run (error " + std::to_string(GetLastError()) + ")";
        UnmapViewOfFile(pView);
        CloseHandle(hMapping);
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    m_hMapping = hMapping;
    m_pShare = pShare;
    return true;
}

bool CFieldLink::IsOpen() const
{
    return m_pShare != nullptr;
}

void CFieldLink::Publish(const CUnitModel* const (&bySlot)[FIELD_SLOTS])
{
    if (m_pShare != nullptr)
        m_pShare->snapshot.Write(bySlot);
}
