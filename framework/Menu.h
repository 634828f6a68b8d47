#pragma once

#include <windows.h>

#include "Object.h"

// A view of a menu; it never destroys the menu (not owned).
class CMenu : public CObject
{
public:
    CMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    HMENU m_hMenu;
};
