#pragma once

#include <windows.h>

#include "Wnd.h"

// A view of a list box.
class CListBox : public CWnd
{
public:
    int GetCount() const;
    int AddString(LPCTSTR lpszItem); // the new line's index
    int DeleteString(UINT nIndex);   // the number of lines left
    int SetCurSel(int nSelect);
    void ResetContent();
};
