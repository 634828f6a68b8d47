#pragma once

#include <windows.h>

#include <cstddef>

// A block of memory inside another process, for messages whose record the control reads and
// writes in its own address space (Wine does not marshal list-view records across processes).
class CRemoteBuffer
{
public:
    CRemoteBuffer(HANDLE hProcess, size_t size);
    ~CRemoteBuffer();
    CRemoteBuffer(const CRemoteBuffer&) = delete;
    CRemoteBuffer& operator=(const CRemoteBuffer&) = delete;

    bool IsValid() const { return m_pAddress != nullptr; }
    // The address as the other process sees it.
    char* Address() const { return static_cast<char*>(m_pAddress); }
    bool Write(const void* pData, size_t size, size_t offset = 0);
    bool Read(void* pData, size_t size, size_t offset = 0) const;

private:
    HANDLE m_hProcess; // not owned
    void* m_pAddress;
};
