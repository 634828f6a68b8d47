#include "Journal.h"

#include <chrono>

CJournal::~CJournal()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
}

bool CJournal::Open(const std::string& path)
{
    // Binary, so lines end in LF alone on every platform.
    m_pFile = std::fopen(path.c_str(), "wb");
    return m_pFile != nullptr;
}

bool CJournal::IsOpen() const
{
    return m_pFile != nullptr;
}

void CJournal::Write(const std::string& text)
{
    if (m_pFile == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long nMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    std::fprintf(m_pFile, "%lld %s\n", nMicroseconds, text.c_str());
    std::fflush(m_pFile);
}

std::string CJournal::Field(const char* name, long long nValue)
{
    return std::string(" ") + name + "=" + std::to_string(nValue);
}
