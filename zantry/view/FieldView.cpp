#include "FieldView.h"

#include "zantry/side/CallerProcess.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char CLASS_NAME[] = "ZantryFieldView";
const char TITLE[] = "Zantry field";
const UINT_PTR REPAINT_TIMER = 1;
const UINT REPAINT_MS = 50;
const int CLIENT_WIDTH = 360;
const int CLIENT_HEIGHT = 450;
const int MARGIN = 10;
const int LEGEND_HEIGHT = 80;
const double GRID_METRES = 2.0;
const double TRAIL_STEP = 0.02;      // metres moved before the trail takes a new point
const std::size_t TRAIL_MAX = 20000; // points per trail; the older half goes when it is full
const COLORREF BACKGROUND = RGB(246, 247, 240);
const COLORREF GRID = RGB(222, 225, 214);
const COLORREF EDGE = RGB(90, 90, 90);
const COLORREF BOOST_MARK = RGB(255, 192, 0);
const COLORREF STOP_MARK = RGB(200, 0, 0);
const double PI = 3.14159265358979323846;

COLORREF ColourOf(int nSlot)
{
    const std::uint32_t rgb = SlotColourOf(nSlot);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

POINT ToPixels(const FieldPoint& point, const RECT& field)
{
    const double dScale = (field.right - field.left) / (2 * FIELD_HALF_SIZE);
    return POINT{field.left + static_cast<LONG>(std::lround((point.x + FIELD_HALF_SIZE) * dScale)),
                 field.top + static_cast<LONG>(std::lround((FIELD_HALF_SIZE - point.y) * dScale))};
}

std::string StateText(const ModelPose* pPose)
{
    if (pPose == nullptr)
        return "no unit";
    char text[64];
    if (pPose->dSpeed > 0)
        std::snprintf(text, sizeof(text), "moving %.1f m/s", pPose->dSpeed);
    else
        std::snprintf(text, sizeof(text), "%s", pPose->bStopped ? "stopped" : "idle");
    std::string state = text;
    if (pPose->bBoosted)
        state += ", boost";
    std::snprintf(text, sizeof(text), "  (%.1f, %.1f)", pPose->position.x, pPose->position.y);
    return state + text;
}

// Selected into a device context for one drawing, then put back and freed.
class CSelected
{
public:
    CSelected(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hObject(hObject), m_hOld(SelectObject(hDC, hObject)) {}
    ~CSelected()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hObject);
    }
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hObject;
    HGDIOBJ m_hOld;
};

} // namespace

CFieldView::CFieldView(const CFieldSnapshot& snapshot) : m_snapshot(snapshot), m_poses(), m_present()
{
}

bool CFieldView::Run(HANDLE hLibraryProcess)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassA(&windowClass);

    // Never activated: not when shown, not when clicked, and no button on the task bar. Disabled too,
    // as it takes no input: Wine then refuses the focus the window manager offers on a title bar click.
    const DWORD dwExStyle = WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    const DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_DISABLED;
    RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    AdjustWindowRectEx(&frame, dwStyle, FALSE, dwExStyle);
    const int nWidth = frame.right - frame.left;
    const int nHeight = frame.bottom - frame.top;
    HWND hWnd = CreateWindowExA(dwExStyle, CLASS_NAME, TITLE, dwStyle, GetSystemMetrics(SM_CXSCREEN) - nWidth - MARGIN,
                                MARGIN, nWidth, nHeight, nullptr, nullptr, windowClass.hInstance, this);
    if (hWnd == nullptr)
        return false;
    Sample();
    ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    SetTimer(hWnd, REPAINT_TIMER, REPAINT_MS, nullptr);
    RunUntilCallerEnds(hLibraryProcess, nullptr);
    return true;
}

// True when the picture has changed since the last sample.
bool CFieldView::Sample()
{
    ModelPose poses[FIELD_SLOTS];
    bool present[FIELD_SLOTS];
    if (!m_snapshot.Read(CUnitModel::Clock::now(), poses, present))
        return false;
    bool bChanged = false;
    for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
    {
        const ModelPose& was = m_poses[nSlot];
        const ModelPose& now = poses[nSlot];
        if (present[nSlot] != m_present[nSlot] || (present[nSlot] && !SamePose(now, was)))
            bChanged = true;
        m_present[nSlot] = present[nSlot];
        m_poses[nSlot] = now;
        if (!present[nSlot])
            continue;
        std::vector<FieldPoint>& trail = m_trails[nSlot];
        const FieldPoint& point = now.position;
        if (!trail.empty() && std::hypot(trail.back().x - point.x, trail.back().y - point.y) < TRAIL_STEP)
            continue;
        if (trail.size() == TRAIL_MAX)
            trail.erase(trail.begin(), trail.begin() + TRAIL_MAX / 2);
        trail.push_back(point);
    }
    return bChanged;
}

const ModelPose* CFieldView::PoseOfSlot(std::size_t nSlot) const
{
    return m_present[nSlot] ? &m_poses[nSlot] : nullptr;
}

LRESULT CALLBACK CFieldView::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_NCCREATE)
        SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    CFieldView* pView = reinterpret_cast<CFieldView*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (nMessage)
    {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_TIMER:
        if (pView->Sample())
            InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        HDC hDC = BeginPaint(hWnd, &paint);
        RECT client;
        GetClientRect(hWnd, &client);
        // Drawn off screen first, so the repaint never flickers.
        HDC hMemory = CreateCompatibleDC(hDC);
        HBITMAP hBitmap = CreateCompatibleBitmap(hDC, client.right, client.bottom);
        HGDIOBJ hOld = SelectObject(hMemory, hBitmap);
        pView->Paint(hMemory, client);
        BitBlt(hDC, 0, 0, client.right, client.bottom, hMemory, 0, 0, SRCCOPY);
        SelectObject(hMemory, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hMemory);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }
}

void CFieldView::Paint(HDC hDC, const RECT& client) const
{
    // A small font of its own: the system's may be large, and four labels share a row.
    CSelected font(hDC, CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma"));
    HBRUSH hBackground = CreateSolidBrush(BACKGROUND);
    FillRect(hDC, &client, hBackground);
    DeleteObject(hBackground);
    const int nSide = static_cast<int>(client.right) - 2 * MARGIN;
    const RECT field = {MARGIN, MARGIN, MARGIN + nSide, MARGIN + nSide};
    PaintField(hDC, field);
    const RECT legend = {MARGIN, field.bottom + MARGIN, client.right - MARGIN, field.bottom + MARGIN + LEGEND_HEIGHT};
    PaintLegend(hDC, legend);
}

void CFieldView::PaintField(HDC hDC, const RECT& field) const
{
    {
        CSelected pen(hDC, CreatePen(PS_SOLID, 1, GRID));
        for (double d = -FIELD_HALF_SIZE + GRID_METRES; d < FIELD_HALF_SIZE; d += GRID_METRES)
        {
            const POINT a = ToPixels(FieldPoint{d, -FIELD_HALF_SIZE}, field);
            const POINT b = ToPixels(FieldPoint{d, FIELD_HALF_SIZE}, field);
            const POINT c = ToPixels(FieldPoint{-FIELD_HALF_SIZE, d}, field);
            const POINT e = ToPixels(FieldPoint{FIELD_HALF_SIZE, d}, field);
            MoveToEx(hDC, a.x, a.y, nullptr);
            LineTo(hDC, b.x, b.y);
            MoveToEx(hDC, c.x, c.y, nullptr);
            LineTo(hDC, e.x, e.y);
        }
    }
    {
        CSelected pen(hDC, CreatePen(PS_SOLID, 2, EDGE));
        HGDIOBJ hOldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
        Rectangle(hDC, field.left, field.top, field.right, field.bottom);
        SelectObject(hDC, hOldBrush);
    }
    SetBkMode(hDC, TRANSPARENT);
    for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
    {
        const ModelPose* pPose = PoseOfSlot(nSlot);
        if (pPose == nullptr)
            continue;
        const COLORREF colour = ColourOf(static_cast<int>(nSlot));
        const std::vector<FieldPoint>& trail = m_trails[nSlot];
        if (trail.size() > 1)
        {
            std::vector<POINT> points;
            points.reserve(trail.size());
            for (const FieldPoint& point : trail)
                points.push_back(ToPixels(point, field));
            CSelected pen(hDC, CreatePen(PS_SOLID, 2, colour));
            Polyline(hDC, points.data(), static_cast<int>(points.size()));
        }
        const POINT centre = ToPixels(pPose->position, field);
        if (pPose->bBoosted)
        {
            CSelected pen(hDC, CreatePen(PS_SOLID, 3, BOOST_MARK));
            HGDIOBJ hOldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
            Ellipse(hDC, centre.x - 13, centre.y - 13, centre.x + 14, centre.y + 14);
            SelectObject(hDC, hOldBrush);
        }
        // A triangle pointing the way the model heads.
        const double dRadians = pPose->dHeading * PI / 180.0;
        POINT nose[3];
        for (int i = 0; i < 3; ++i)
        {
            const double dAngle = dRadians + (i == 0 ? 0.0 : (i == 1 ? 2.5 : -2.5));
            const double dLength = i == 0 ? 10.0 : 7.0;
            nose[i] = POINT{centre.x + static_cast<LONG>(std::lround(dLength * std::sin(dAngle))),
                            centre.y - static_cast<LONG>(std::lround(dLength * std::cos(dAngle)))};
        }
        {
            CSelected brush(hDC, CreateSolidBrush(colour));
            CSelected pen(hDC, CreatePen(PS_SOLID, 1, EDGE));
            Polygon(hDC, nose, 3);
        }
        if (pPose->bStopped && pPose->dSpeed == 0)
        {
            CSelected pen(hDC, CreatePen(PS_SOLID, 2, STOP_MARK));
            HGDIOBJ hOldBrush = SelectObject(hDC, GetStockObject(NULL_BRUSH));
            Rectangle(hDC, centre.x - 12, centre.y - 12, centre.x + 13, centre.y + 13);
            SelectObject(hDC, hOldBrush);
        }
        const std::string label = std::to_string(pPose->byBand) + " MHz";
        SetTextColor(hDC, colour);
        SetTextAlign(hDC, TA_CENTER | TA_BOTTOM);
        TextOutA(hDC, centre.x, centre.y - 15, label.c_str(), static_cast<int>(label.size()));
        SetTextAlign(hDC, TA_LEFT | TA_TOP);
    }
}

void CFieldView::PaintLegend(HDC hDC, const RECT& legend) const
{
    const int nRow = (legend.bottom - legend.top) / static_cast<int>(FIELD_SLOTS);
    for (std::size_t nSlot = 0; nSlot < FIELD_SLOTS; ++nSlot)
    {
        const int nTop = legend.top + static_cast<int>(nSlot) * nRow;
        const RECT swatch = {legend.left, nTop + 4, legend.left + 24, nTop + nRow - 6};
        HBRUSH hBrush = CreateSolidBrush(ColourOf(static_cast<int>(nSlot)));
        FillRect(hDC, &swatch, hBrush);
        DeleteObject(hBrush);
        const ModelPose* pPose = PoseOfSlot(nSlot);
        const std::string text = std::to_string(FIELD_BANDS[nSlot]) + " MHz: " + StateText(pPose);
        SetTextColor(hDC, EDGE);
        TextOutA(hDC, legend.left + 32, nTop + 2, text.c_str(), static_cast<int>(text.size()));
    }
}
