#include "tests/support/DialogWait.h"

#include "tests/support/ModalLoop.h"

#include <gtest/gtest.h>

namespace {
const UINT kPollMs = 10;
const int kPollTries = 500;

void PollForDialog(const std::wstring& caption, std::function<void(HWND)> fn, int nTriesLeft, UINT nDelayMs)
{
    RunInModalLoop(
        [=] {
            if (HWND hDialog = FindThreadDialog(caption))
                fn(hDialog);
            else if (nTriesLeft > 0)
                PollForDialog(caption, fn, nTriesLeft - 1, kPollMs);
            else
            {
                ADD_FAILURE() << "no dialog captioned \"" << ::testing::PrintToString(caption) << "\" showed";
                EndThreadDialogs();
            }
        },
        nDelayMs);
}
}

void RunWhenDialogShows(const std::wstring& caption, std::function<void(HWND hDialog)> fn, UINT nDelayMs)
{
    PollForDialog(caption, std::move(fn), kPollTries, nDelayMs);
}
