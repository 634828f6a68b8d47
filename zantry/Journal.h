#pragma once

#include <cstdio>
#include <string>

// One line per event, each led by a monotonic time in microseconds and flushed at once,
// so a reader sees every call that has returned.
class CJournal
{
public:
    CJournal() = default;
    ~CJournal();
    CJournal(const CJournal&) = delete;
    CJournal& operator=(const CJournal&) = delete;

    bool Open(const std::string& path); // starts the file afresh
    bool IsOpen() const;
    void Write(const std::string& text);

private:
    std::FILE* m_pFile = nullptr;
};
