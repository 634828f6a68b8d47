#pragma once

#include "JsonWriter.h"

#include <windows.h>

// Writes what another process holds of the system's resources, as the system counts them:
// USER and GDI objects, kernel handles and memory.
class CProcessFigures
{
public:
    explicit CProcessFigures(CJsonWriter& json);

    // False when the process cannot be opened for querying.
    bool Write(DWORD pid);

private:
    CJsonWriter& m_json; // not owned
};
