#pragma once

// The program's one include for the framework: the platform headers and every class.

#include <windows.h>
#include <commctrl.h>

#include "AfxRes.h"
#include "CmdTarget.h"
#include "DC.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "Edit.h"
#include "ListBox.h"
#include "ListCtrl.h"
#include "Menu.h"
#include "MessageMap.h"
#include "Object.h"
#include "PaintDC.h"
#include "String.h"
#include "WinApp.h"
#include "Wnd.h"
