#include "zantry/side/CallerProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct TestShare
{
    std::uint32_t cbSize;
    char text[12];
};

std::string TestShareName(unsigned long nProcessId)
{
    return "Local\\CallerShareTest." + std::to_string(nProcessId);
}

// This process stands for the caller; a command line with no process id would show the about box
// and wait for a click, so every case here gives one.
TEST(CallerShareTest, ExitCodeByTheShareFound)
{
    const struct
    {
        const char* what;
        bool bShared;
        std::uint32_t cbLeading;
        int nExit;
    } cases[] = {
        {"the caller's share", true, sizeof(TestShare), 0},
        {"no share under the caller's name", false, 0, 1},
        {"a share of another build", true, sizeof(TestShare) + 4, 3},
    };
    const std::string arguments = std::to_string(GetCurrentProcessId());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        HANDLE hMapping = nullptr;
        if (c.bShared)
        {
            hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TestShare),
                                          TestShareName(GetCurrentProcessId()).c_str());
            ASSERT_NE(hMapping, nullptr);
            TestShare* pWritten = static_cast<TestShare*>(MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0));
            ASSERT_NE(pWritten, nullptr);
            pWritten->cbSize = c.cbLeading;
            std::strcpy(pWritten->text, "from caller");
            UnmapViewOfFile(pWritten);
        }
        const void* pShare = nullptr;
        HANDLE hCaller = nullptr;
        EXPECT_EQ(
            OpenCallerShare(arguments.c_str(), L"title", L"about", TestShareName, sizeof(TestShare), pShare, hCaller),
            c.nExit);
        if (c.nExit == 0)
        {
            ASSERT_NE(pShare, nullptr);
            EXPECT_STREQ(static_cast<const TestShare*>(pShare)->text, "from caller");
            EXPECT_EQ(WaitForSingleObject(hCaller, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the caller, still running";
        }
        if (pShare != nullptr)
            UnmapViewOfFile(pShare);
        if (hCaller != nullptr)
            CloseHandle(hCaller);
        if (hMapping != nullptr)
            CloseHandle(hMapping);
    }
}

} // namespace
