#pragma once

#include <windows.h>

#include "Object.h"

// A view of a device context; whoever obtained the handles releases them, never this class.
class CDC : public CObject
{
public:
    CDC();

    BOOL Attach(HDC hDC);
    HDC GetSafeHdc() const;

    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    BOOL DrawIcon(int x, int y, HICON hIcon);

    HDC m_hDC;
};
