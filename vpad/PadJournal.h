#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vpad {

// Every call as one line: kept in memory for in-process tests, appended to a file when a path is set.
class CPadJournal
{
public:
    void SetPath(const std::string& path) { m_path = path; }
    // Off in the DLL, where nothing can read the lines back and a long run would pile them up.
    void KeepLines(bool bKeep) { m_bKeepLines = bKeep; }
    void Record(const std::string& line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_bKeepLines = true;
};

// The result at the end of a journal line: " -> 0x80070005".
std::string ResultSuffix(HRESULT hr);

} // namespace vpad
