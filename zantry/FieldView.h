#pragma once

#include "zantry/UnitModel.h"

#include <windows.h>

#include <functional>
#include <vector>

// A window that draws the simulated models on the field: each in its band's colour with its trail,
// a mark while boosted or stopped, and "no unit" for a band with none. It runs on a thread of its
// own, sampling the poses on a timer, so the library's entries only record; and it never takes the
// foreground, since the program's controller stops as soon as the program's window leaves it.
class CFieldView
{
public:
    using Sampler = std::function<std::vector<ModelPose>()>;

    // Opens the view on a new thread, which lives as long as the process; false if it cannot start.
    static bool Start(Sampler sample);

private:
    explicit CFieldView(Sampler sample);
    static DWORD WINAPI ThreadMain(LPVOID pParam);
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    void Run();
    void Sample();
    void Paint(HDC hDC, const RECT& client) const;
    void PaintField(HDC hDC, const RECT& field) const;
    void PaintLegend(HDC hDC, const RECT& legend) const;

    Sampler m_sample;
    std::vector<ModelPose> m_poses;
    std::vector<FieldPoint> m_trails[FIELD_SLOTS];
};
