#pragma once

#include <windows.h>

// The programs the library starts beside itself get the library's process id as their one
// argument, watch that process and end with it.

// The process id the command line gives, or 0 when it is not one process id.
DWORD CallerProcessId(const char* pArguments);

// Runs the thread's messages until the caller's process ends or the thread quits. Keys that move
// through a dialog (Tab, Enter, Esc) go to hDialog, when one is given.
void RunUntilCallerEnds(HANDLE hCaller, HWND hDialog);
