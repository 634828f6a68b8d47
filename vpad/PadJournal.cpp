#include "vpad/PadJournal.h"

#include <chrono>
#include <cstdio>

namespace vpad {

// Opened and closed per line, so a script can read the file while the program runs. The time
// stamp comes from the clock the stand-in transmitter library stamps its journal with, so the
// two journals of one process line up.
void CPadJournal::Record(const std::string& line)
{
    if (m_bKeepLines)
        m_lines.push_back(line);
    if (m_path.empty())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long nMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    if (FILE* file = std::fopen(m_path.c_str(), "ab"))
    {
        std::fprintf(file, "%lld %s\n", nMicroseconds, line.c_str());
        std::fclose(file);
    }
}

std::string ResultSuffix(HRESULT hr)
{
    char text[24];
    std::snprintf(text, sizeof(text), " -> 0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

} // namespace vpad
