#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The programs the library starts beside itself get the library's process id as their one
// argument, watch that process and end with it.

// The process id the command line gives, or 0 when it is not one process id.
DWORD CallerProcessId(const char* pArguments);

// Opens the caller's process to watch and maps, read only, the cbShare bytes it shares under name;
// null when the caller has gone, and with it that memory.
const void* OpenCallerShare(DWORD nProcessId, const std::string& name, std::size_t cbShare, HANDLE& hCaller);

// Runs the thread's messages until the caller's process ends or the thread quits. Keys that move
// through a dialog (Tab, Enter, Esc) go to hDialog, when one is given.
void RunUntilCallerEnds(HANDLE hCaller, HWND hDialog);
