#pragma once

#include <windows.h>
#include <commctrl.h>

#include "Wnd.h"

// A view of a list-view control.
class CListCtrl : public CWnd
{
public:
    // The item's state image less one: 1 ticked, 0 empty, -1 for an item with no state image.
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE);
    DWORD SetExtendedStyle(DWORD dwNewStyle); // gives the previous extended style
};
