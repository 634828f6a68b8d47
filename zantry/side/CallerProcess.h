#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The programs the library starts beside itself get the library's process id as their one
// argument, watch that process and end with it.

// The start of such a program, from its command line: the caller's process to watch and, mapped
// read only, the cbShare bytes it shares under shareName(its process id), which begin with their
// own size as a 32-bit number. 0 when both are open; otherwise the code to exit with: 2 when the
// command line is no process id (started by hand: about shows first, in a box titled title), 1
// when the caller has gone, and with it that memory, 3 when the size is another build's.
int OpenCallerShare(const char* pArguments, const wchar_t* title, const wchar_t* about,
                    std::string (*shareName)(unsigned long), std::size_t cbShare, const void*& pShare, HANDLE& hCaller);

// Runs the thread's messages until the caller's process ends or the thread quits. Keys that move
// through a dialog (Tab, Enter, Esc) go to hDialog, when one is given.
void RunUntilCallerEnds(HANDLE hCaller, HWND hDialog);
