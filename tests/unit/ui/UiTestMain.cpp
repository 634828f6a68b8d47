#include "framework/Afx.h"

#include <gtest/gtest.h>

// The tests run as the application's InitInstance, so the framework's own start-up has set
// the application's title and instance as it does for the program.
class CTestApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        m_nResult = RUN_ALL_TESTS();
        return FALSE;
    }

    int ExitInstance() override { return m_nResult; }

private:
    int m_nResult = 1;
};

CTestApp testApp;

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return AfxWinMain(::GetModuleHandle(nullptr), nullptr, ::GetCommandLineA(), SW_SHOWDEFAULT);
}
