#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Runs fn with the thread's visible dialog of this caption, from inside its modal loop, once it shows
// (after at least nDelayMs). A template without WS_VISIBLE shows only when its loop first goes idle,
// which may come after a timer. If it never shows, the test fails and the thread's dialogs are ended,
// so the test cannot hang in DoModal.
void RunWhenDialogShows(const std::wstring& caption, std::function<void(HWND hDialog)> fn, UINT nDelayMs = 10);
