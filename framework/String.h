#pragma once

#include <windows.h>

#include <string>

static_assert(sizeof(TCHAR) == 1, "The framework's texts are narrow: build without UNICODE");

// A narrow text in the system code page; lengths are counted in bytes.
class CString
{
public:
    CString() = default;
    CString(LPCTSTR psz);              // a null pointer gives the empty text
    CString(LPCWSTR pch, int nLength); // nLength UTF-16 units, in the system code page

    // Loads string nID of the resource module; FALSE (and empty) when there is none.
    BOOL LoadString(UINT nID);

    BOOL IsEmpty() const;
    int GetLength() const;
    operator LPCTSTR() const;

private:
    std::string m_str;
};
