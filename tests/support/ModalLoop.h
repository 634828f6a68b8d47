#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Runs fn once, after nDelayMs, from inside whatever message loop the thread is running then:
// a dialog's modal loop, or a box opened from it.
void RunInModalLoop(std::function<void()> fn, UINT nDelayMs = 10);

// Drops the runs not yet due, so none outlives the test that asked for it.
void CancelPendingRuns();

// The thread's visible dialog window with this caption, or null.
HWND FindThreadDialog(const std::wstring& caption);

// Ends every dialog of the thread, so that nothing is left waiting in DoModal.
void EndThreadDialogs();

std::wstring WindowTextW(HWND hWnd);
