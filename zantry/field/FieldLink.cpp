#include "FieldLink.h"

#include "zantry/side/SideProgram.h"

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
    const std::string name = FieldShareName(GetCurrentProcessId());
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
    if (!StartSideProgram(VIEW_PROGRAM, "the field view", error))
    {
        UnmapViewOfFile(pView);
        CloseHandle(hMapping);
        return false;
    }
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
