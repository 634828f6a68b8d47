/*
 * Allocates a block in another process, copies bytes in and out, and releases it on destruction.
 * The process handle must stay open for the object's whole life. A partial copy counts as a
 * failure.
 */
#include "RemoteBuffer.h"

CRemoteBuffer::CRemoteBuffer(HANDLE hProcess, size_t size)
    : m_hProcess(hProcess),
      m_pAddress(VirtualAllocEx(hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
{
}

CRemoteBuffer::~CRemoteBuffer()
{
    // MEM_RELEASE frees the whole reservation and requires a size of 0.
    if (m_pAddress)
        VirtualFreeEx(m_hProcess, m_pAddress, 0, MEM_RELEASE);
}

bool CRemoteBuffer::Write(const void* pData, size_t size, size_t offset)
{
    SIZE_T written = 0;
    return WriteProcessMemory(m_hProcess, Address() + offset, pData, size, &written) && written == size;
}

bool CRemoteBuffer::Read(void* pData, size_t size, size_t offset) const
{
    SIZE_T read = 0;
    return ReadProcessMemory(m_hProcess, Address() + offset, pData, size, &read) && read == size;
}
