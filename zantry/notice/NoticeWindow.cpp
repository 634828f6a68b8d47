#include "NoticeWindow.h"

#include "zantry/ModuleFolder.h"
#include "zantry/side/CallerProcess.h"

#include <algorithm>
#include <vector>

namespace {

const wchar_t CLASS_NAME[] = L"ZantryNotice";
const int MARGIN = 10;
const int BUTTON_WIDTH = 80;
const int BUTTON_HEIGHT = 24;
const int MIN_WIDTH = 420;
const int LINES_SHOWN = 12; // more scroll
const int ID_HEADING = 100;
const int ID_PROBLEMS = 101;

std::wstring Widened(const std::string& text)
{
    const int nLength = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(nLength), L'\0');
    if (nLength > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], nLength);
    return wide;
}

std::vector<std::wstring> LinesOf(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

HWND CreateChild(HWND hParent, const wchar_t* pClass, const wchar_t* pText, DWORD dwStyle, DWORD dwExStyle, int nId,
                 const RECT& rect, HFONT hFont)
{
    HWND hChild =
        CreateWindowExW(dwExStyle, pClass, pText, WS_CHILD | WS_VISIBLE | dwStyle, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, hParent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    return hChild;
}

std::wstring Heading()
{
    return L"ZantryLib.DLL in " + ModuleFolder() +
           L" found problems in its settings (ZantryLib.ini in that folder, or ZANTRY_* environment variables) "
           L"and goes on as each line says. Correct them, then start the program again.";
}

} // namespace

const wchar_t CNoticeWindow::TITLE[] = L"ZantryLib settings";

CNoticeWindow::CNoticeWindow(const std::string& problems) : m_lines(LinesOf(Widened(problems)))
{
}

CNoticeWindow::~CNoticeWindow()
{
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
}

bool CNoticeWindow::Run(HANDLE hCaller)
{
    if (!Create())
        return false;
    RunUntilCallerEnds(hCaller, m_hWnd);
    return true;
}

bool CNoticeWindow::Create()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_WARNING);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassW(&windowClass);

    // Keys have underscores, which the Japanese system's substitute font draws only from this size on.
    m_hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    HFONT hFont = m_hFont != nullptr ? m_hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    // The size follows the text: as wide as the longest line, within the screen, and as tall as
    // its lines up to LINES_SHOWN; scroll bars only where it does not fit.
    const std::vector<std::wstring>& lines = m_lines;
    std::wstring problems; // as an edit control shows lines
    for (const std::wstring& line : lines)
        problems += line + L"\r\n";
    HDC hDC = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    TEXTMETRICW text = {};
    GetTextMetricsW(hDC, &text);
    int nLongest = 0;
    for (const std::wstring& line : lines)
    {
        SIZE size = {};
        GetTextExtentPoint32W(hDC, line.c_str(), static_cast<int>(line.size()), &size);
        nLongest = std::max(nLongest, static_cast<int>(size.cx));
    }
    const RECT work = [] {
        RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    }();
    const int nEdgeX = 2 * GetSystemMetrics(SM_CXEDGE) + 8; // the edit's border and its margins
    const int nMaxClient = static_cast<int>(work.right - work.left) - 4 * MARGIN;
    const bool bWide = nLongest + nEdgeX + 2 * MARGIN > nMaxClient;
    const bool bTall = static_cast<int>(lines.size()) > LINES_SHOWN;
    const int nClientWidth = std::min(
        nMaxClient, std::max(MIN_WIDTH, nLongest + nEdgeX + 2 * MARGIN + (bTall ? GetSystemMetrics(SM_CXVSCROLL) : 0)));
    const int nInner = nClientWidth - 2 * MARGIN;
    const std::wstring heading = Heading();
    RECT headingRect = {0, 0, nInner, 0};
    DrawTextW(hDC, heading.c_str(), -1, &headingRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hDC, hOld);
    ReleaseDC(nullptr, hDC);
    const int nHeadingHeight = static_cast<int>(headingRect.bottom);
    const int nEditHeight = static_cast<int>(std::min<std::size_t>(lines.size(), LINES_SHOWN)) * text.tmHeight +
                            2 * GetSystemMetrics(SM_CYEDGE) + 4 + (bWide ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    const int nEditTop = MARGIN + nHeadingHeight + MARGIN;
    const int nButtonTop = nEditTop + nEditHeight + MARGIN;
    const int nClientHeight = nButtonTop + BUTTON_HEIGHT + MARGIN;

    const DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    const DWORD dwExStyle = WS_EX_TOPMOST | WS_EX_APPWINDOW;
    RECT frame = {0, 0, nClientWidth, nClientHeight};
    AdjustWindowRectEx(&frame, dwStyle, FALSE, dwExStyle);
    const int nWidth = frame.right - frame.left;
    const int nHeight = frame.bottom - frame.top;
    // Centred low on the screen, below the program's dialog rather than over it.
    const int nX = work.left + (work.right - work.left - nWidth) / 2;
    const int nY = std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - nHeight - 4 * MARGIN);
    m_hWnd = CreateWindowExW(dwExStyle, CLASS_NAME, TITLE, dwStyle, nX, nY, nWidth, nHeight, nullptr, nullptr,
                             windowClass.hInstance, this);
    if (m_hWnd == nullptr)
        return false;
    CreateChild(m_hWnd, L"STATIC", heading.c_str(), SS_LEFT | SS_NOPREFIX, 0, ID_HEADING,
                RECT{MARGIN, MARGIN, MARGIN + nInner, MARGIN + nHeadingHeight}, hFont);
    CreateChild(m_hWnd, L"EDIT", problems.c_str(),
                WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | (bWide ? WS_HSCROLL : 0) |
                    (bTall ? WS_VSCROLL : 0),
                WS_EX_CLIENTEDGE, ID_PROBLEMS, RECT{MARGIN, nEditTop, MARGIN + nInner, nEditTop + nEditHeight}, hFont);
    m_hOk = CreateChild(
        m_hWnd, L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK,
        RECT{nClientWidth - MARGIN - BUTTON_WIDTH, nButtonTop, nClientWidth - MARGIN, nButtonTop + BUTTON_HEIGHT},
        hFont);
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return true;
}

LRESULT CALLBACK CNoticeWindow::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_NCCREATE)
        SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    CNoticeWindow* pWindow = reinterpret_cast<CNoticeWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    switch (nMessage)
    {
    case WM_ACTIVATE:
        // Enter and Esc close it from the first key, whichever control was clicked to bring it in front.
        if (LOWORD(wParam) != WA_INACTIVE && pWindow != nullptr && pWindow->m_hOk != nullptr)
            SetFocus(pWindow->m_hOk);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }
}
