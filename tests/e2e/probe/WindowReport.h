#pragma once

#include "JsonWriter.h"

#include <windows.h>

#include <string>

// Writes what a user could see of one top-level window of another process: its caption, state
// and every child control with its texts, list rows, check boxes and screen positions.
class CWindowReport
{
public:
    CWindowReport(CJsonWriter& json, HWND hFocus);

    void Write(HWND hWnd);

private:
    void WriteRect(const char* key, const RECT& rc);
    void WriteControl(HWND hCtrl);
    void WriteListBox(HWND hList);
    void WriteListView(HWND hList);
    std::wstring ClassOf(HWND hWnd);
    std::wstring TextOf(HWND hWnd);

    CJsonWriter& m_json; // not owned
    HWND m_hFocus;
};
