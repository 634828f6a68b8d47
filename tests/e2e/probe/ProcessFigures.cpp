/*
 * Writes one process's resource counts as members of the JSON object the caller has open. Write
 * opens the process, asks Windows for each figure in turn and closes it again; the handle count is
 * taken a second time by walking the system-wide table. A process that cannot be opened leaves the
 * JSON untouched.
 */
#include "ProcessFigures.h"

#include <psapi.h>
#include <winternl.h>

#include <cstddef>
#include <vector>

namespace {
const NTSTATUS STATUS_INFO_LENGTH_MISMATCH_VALUE = static_cast<NTSTATUS>(0xC0000004);

// One row of the system's handle table, as NtQuerySystemInformation lists it.
struct HandleRow
{
    ULONG ownerPid;
    UCHAR objectType;
    UCHAR flags;
    USHORT value;
    PVOID object;
    ULONG access;
};

struct HandleTable
{
    // The rows follow the count in one block; rows[1] only marks where they begin.
    ULONG count;
    HandleRow rows[1];
};

// The handles the system's table lists for pid, or -1; a second count beside the process's own
// (GetProcessHandleCount), which a system may not keep.
long long CountHandlesInTable(DWORD pid)
{
    std::vector<char> buffer(1 << 16);
    NTSTATUS status;
    ULONG needed = 0;
    while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                                              &needed)) == STATUS_INFO_LENGTH_MISMATCH_VALUE)
    {
        // Doubling from 64 KiB reaches this limit of 64 MiB after ten steps; a table that does not
        // fit even then gives -1.
        if (buffer.size() >= (64u << 20))
            return -1;
        buffer.resize(buffer.size() * 2);
    }
    if (status < 0)
        return -1;
    const HandleTable* pTable = reinterpret_cast<const HandleTable*>(buffer.data());
    // Bounds the walk by what the buffer can hold, whatever count says. With 24-byte rows starting
    // at offset 8, 65536 bytes have room for 2730.
    const size_t room = (buffer.size() - offsetof(HandleTable, rows)) / sizeof(HandleRow);
    long long count = 0;
    for (size_t i = 0; i < pTable->count && i < room; ++i)
        if (pTable->rows[i].ownerPid == pid)
            ++count;
    return count;
}
}

CProcessFigures::CProcessFigures(CJsonWriter& json) : m_json(json)
{
}

bool CProcessFigures::Write(DWORD pid)
{
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!hProcess)
        return false;
    m_json.Number("pid", pid);
    m_json.Number("user_objects", GetGuiResources(hProcess, GR_USEROBJECTS));
    m_json.Number("gdi_objects", GetGuiResources(hProcess, GR_GDIOBJECTS));
    DWORD handles = 0;
    // -1 tells a failed query from a count of 0.
    m_json.Number("handles", GetProcessHandleCount(hProcess, &handles) ? static_cast<long long>(handles) : -1);
    m_json.Number("handles_in_table", CountHandlesInTable(pid));
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    // When this query fails the three memory members are left out, and Write still returns true.
    if (GetProcessMemoryInfo(hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
    {
        m_json.Number("private_bytes", static_cast<long long>(memory.PrivateUsage));
        m_json.Number("pagefile_bytes", static_cast<long long>(memory.PagefileUsage));
        m_json.Number("working_set_bytes", static_cast<long long>(memory.WorkingSetSize));
    }
    CloseHandle(hProcess);
    return true;
}
