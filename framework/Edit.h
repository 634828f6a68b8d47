#pragma once

#include "Wnd.h"

// A view of an edit control.
class CEdit : public CWnd
{
};
