#pragma once

#include "zantry/field/FieldSnapshot.h"

#include <windows.h>

#include <vector>

// A window that draws the simulated models on the field: each in its band's colour with its trail,
// a mark while boosted or stopped, and "no unit" for a band with none. It samples the library's
// shared models on a timer, and never takes the foreground, since the program's controller stops as
// soon as the program's window leaves it.
class CFieldView
{
public:
    explicit CFieldView(const CFieldSnapshot& snapshot);
    CFieldView(const CFieldView&) = delete;
    CFieldView& operator=(const CFieldView&) = delete;

    // Shows the view and runs it until the library's process ends; false if the window cannot open.
    bool Run(HANDLE hLibraryProcess);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    bool Sample();
    void Paint(HDC hDC, const RECT& client) const;
    void PaintField(HDC hDC, const RECT& field) const;
    void PaintLegend(HDC hDC, const RECT& legend) const;
    const ModelPose* PoseOfSlot(std::size_t nSlot) const;

    const CFieldSnapshot& m_snapshot;
    ModelPose m_poses[FIELD_SLOTS];
    bool m_present[FIELD_SLOTS];
    std::vector<FieldPoint> m_trails[FIELD_SLOTS];
};
