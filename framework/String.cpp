#include "String.h"

#include "WinApp.h"

CString::CString(LPCTSTR psz) : m_str(psz != nullptr ? psz : "")
{
}

CString::CString(LPCWSTR pch, int nLength)
{
    const int nBytes = nLength > 0 ? ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, nullptr, 0, nullptr, nullptr) : 0;
    if (nBytes <= 0)
        return;
    m_str.resize(static_cast<size_t>(nBytes));
    ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, &m_str[0], nBytes, nullptr, nullptr);
}

BOOL CString::LoadString(UINT nID)
{
    // A zero buffer size makes LoadStringW hand out the resource's own UTF-16 text, so the
    // conversion sees the whole string whatever its length.
    const WCHAR* pText = nullptr;
    const int nWide = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&pText), 0);
    *this = nWide > 0 && pText != nullptr ? CString(pText, nWide) : CString();
    return !IsEmpty();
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
