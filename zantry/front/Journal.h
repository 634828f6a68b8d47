#pragma once

#include <cstdio>
#include <mutex>
#include <string>

// One line per event, each led by a monotonic time in microseconds and flushed at once,
// so a reader sees every call that has returned. Serial units' writer threads write to it as well.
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

    // " name=value": one field of a line.
    static std::string Field(const char* name, long long nValue);

private:
    std::mutex m_lock; // lines from several threads stay whole and in time order
    std::FILE* m_pFile = nullptr;
};
