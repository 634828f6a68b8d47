#include "String.h"

#include "WinApp.h"

CString::CString(LPCTSTR psz)
    : m_str(psz != NULL ? psz : "")
{
}

BOOL CString::LoadString(UINT nID)
{
    // A zero buffer size makes LoadStringW hand out the resource's own UTF-16 text, so the
    // conversion below sees the whole string whatever its length.
    const WCHAR* pText = NULL;
    const int nWide = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&pText), 0);
    m_str.clear();
    if (nWide <= 0 || pText == NULL)
        return FALSE;
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pText, nWide, NULL, 0, NULL, NULL);
    if (nBytes <= 0)
        return FALSE;
    m_str.resize(static_cast<size_t>(nBytes));
    ::WideCharToMultiByte(CP_ACP, 0, pText, nWide, &m_str[0], nBytes, NULL, NULL);
    return TRUE;
}

BOOL CString::IsEmpty() const
{
    return m_str.empty();
}

int CString::GetLength() const
{
    return static_cast<int>(m_str.size());
}

CString::operator LPCTSTR() const
{
    return m_str.c_str();
}
