#include "vpad/PadJournal.h"

#include <cstdio>

namespace vpad {

// Opened and closed per line, so a script can read the file while the program runs.
void CPadJournal::Record(const std::string& line)
{
    m_lines.push_back(line);
    if (m_path.empty())
        return;
    if (FILE* file = std::fopen(m_path.c_str(), "ab"))
    {
        std::fputs(line.c_str(), file);
        std::fputs("\n", file);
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
