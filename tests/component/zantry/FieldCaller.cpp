#include "transmitter/ZantryLib.h"

#include <windows.h>

// A caller of the library that never ends by itself: with ZANTRY_FIELD=1 its first call starts the
// field view, and the test that starts it ends it from outside, as a crash or a kill would.
int main()
{
    SetEnvironmentVariableA("ZANTRY_JOURNAL", nullptr); // the test's journal stays the test's own
    TxClose(0, 0);
    Sleep(INFINITE);
    return 0;
}
