/*
 * Describes a window and its direct child controls as JSON, asking the controls themselves through
 * window messages. Write emits the window's own state, then hands each child to WriteControl,
 * which adds list contents for list boxes and list views. Messages go through Send, whose time
 * limit bounds each wait. List views need a buffer inside the target process, because their
 * messages carry pointers to records. Everything lands in the shared JSON writer, so the order of
 * calls is the order of the output.
 */
#include "WindowReport.h"

#include "RemoteBuffer.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {
const UINT SEND_TIMEOUT_MS = 2000;
const int ITEM_TEXT_CHARS = 256;
const LRESULT LINE_ROOM_CHARS = 4096;

// A hung target must not hang the probe.
LRESULT Send(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    // A timeout or failure gives -1, which the callers' length checks and counting loops treat as
    // nothing to read.
    if (!SendMessageTimeoutW(hWnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, SEND_TIMEOUT_MS, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

BOOL CALLBACK CollectChild(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    // TRUE keeps the enumeration going.
    return TRUE;
}
}

CWindowReport::CWindowReport(CJsonWriter& json, HWND hFocus) : m_json(json), m_hFocus(hFocus)
{
}

std::wstring CWindowReport::ClassOf(HWND hWnd)
{
    wchar_t name[128] = L"";
    GetClassNameW(hWnd, name, 128);
    return name;
}

std::wstring CWindowReport::TextOf(HWND hWnd)
{
    LRESULT length = Send(hWnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return std::wstring();
    // The spare zeroed character keeps the text terminated, even if the second message fails or
    // the text has become shorter meanwhile.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    Send(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

void CWindowReport::WriteRect(const char* key, const RECT& rc)
{
    m_json.BeginArray(key);
    m_json.Number(nullptr, rc.left);
    m_json.Number(nullptr, rc.top);
    m_json.Number(nullptr, rc.right);
    m_json.Number(nullptr, rc.bottom);
    m_json.EndArray();
}

void CWindowReport::Write(HWND hWnd)
{
    m_json.BeginObject();
    m_json.Handle("hwnd", hWnd);
    m_json.String("title", TextOf(hWnd));
    m_json.String("class", ClassOf(hWnd));
    m_json.Handle("owner", GetWindow(hWnd, GW_OWNER));
    m_json.Bool("visible", IsWindowVisible(hWnd) != FALSE);
    m_json.Bool("enabled", IsWindowEnabled(hWnd) != FALSE);
    m_json.Bool("foreground", GetForegroundWindow() == hWnd);
    m_json.Number("style", GetWindowLongW(hWnd, GWL_STYLE));
    RECT rc;
    GetWindowRect(hWnd, &rc);
    WriteRect("rect", rc);

    std::vector<HWND> children;
    EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&children));
    m_json.BeginArray("controls");
    // EnumChildWindows also returns deeper descendants, such as the header inside a list view; the
    // parent check keeps only direct children.
    for (HWND hChild : children)
        if (GetParent(hChild) == hWnd)
            WriteControl(hChild);
    m_json.EndArray();
    m_json.EndObject();
}

void CWindowReport::WriteControl(HWND hCtrl)
{
    std::wstring className = ClassOf(hCtrl);
    LONG style = GetWindowLongW(hCtrl, GWL_STYLE);
    m_json.BeginObject();
    // Narrowed to 16 bits with a sign, so an id reported as 65535 is written as -1, the usual id
    // of static labels.
    m_json.Number("id", static_cast<short>(GetDlgCtrlID(hCtrl)));
    m_json.String("class", className);
    m_json.String("text", TextOf(hCtrl));
    m_json.Number("style", style);
    m_json.Bool("visible", IsWindowVisible(hCtrl) != FALSE);
    m_json.Bool("focused", hCtrl == m_hFocus);
    RECT rc;
    GetWindowRect(hCtrl, &rc);
    WriteRect("rect", rc);
    // STM_GETICON has meaning only for a static control of the icon type, hence the test of the
    // type bits before it.
    if (_wcsicmp(className.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
        m_json.Bool("icon", Send(hCtrl, STM_GETICON, 0, 0) != 0);
    else if (_wcsicmp(className.c_str(), L"ListBox") == 0)
        WriteListBox(hCtrl);
    else if (className == WC_LISTVIEWW)
        WriteListView(hCtrl);
    m_json.EndObject();
}

void CWindowReport::WriteListBox(HWND hList)
{
    LRESULT count = Send(hList, LB_GETCOUNT, 0, 0);
    // -1 when no line is selected.
    m_json.Number("selected", Send(hList, LB_GETCURSEL, 0, 0));
    m_json.BeginArray("items");
    for (LRESULT i = 0; i < count; ++i)
    {
        // LB_GETTEXT writes the whole line, and the line may have changed since its length was
        // asked (the program drops its oldest line each tick): room to spare for any line it logs.
        LRESULT length = Send(hList, LB_GETTEXTLEN, i, 0);
        // A reported length of 20, or an error of -1, still gives 4097 characters; 5000 gives
        // 5001.
        std::vector<wchar_t> text(static_cast<size_t>(std::max<LRESULT>(length, LINE_ROOM_CHARS)) + 1, L'\0');
        // The W form: across processes the A form comes back as raw UTF-16.
        Send(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        m_json.String(nullptr, text.data());
    }
    m_json.EndArray();
}

// Writes the texts, state and two clickable screen points of each row. If the process cannot be
// opened, the control gets no "rows" member at all; if only the remote allocation fails, "rows" is
// an empty array.
void CWindowReport::WriteListView(HWND hList)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hList, &pid);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!hProcess)
        return;
    {
        // The block holds the item record first and the text right behind it, so one allocation
        // serves both.
        const size_t textOffset = sizeof(LVITEMW);
        CRemoteBuffer remote(hProcess, textOffset + ITEM_TEXT_CHARS * sizeof(wchar_t));
        // The header control knows the number of columns; the list view is asked for its header
        // first.
        LRESULT columns = Send(reinterpret_cast<HWND>(Send(hList, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0);
        LRESULT rows = Send(hList, LVM_GETITEMCOUNT, 0, 0);
        m_json.BeginArray("rows");
        for (LRESULT i = 0; remote.IsValid() && i < rows; ++i)
        {
            m_json.BeginObject();
            m_json.BeginArray("texts");
            for (LRESULT c = 0; c < columns; ++c)
            {
                LVITEMW item = {};
                item.mask = LVIF_TEXT;
                item.iItem = static_cast<int>(i);
                item.iSubItem = static_cast<int>(c);
                // Must be an address in the target process, because the control writes the text
                // there.
                item.pszText = reinterpret_cast<LPWSTR>(remote.Address() + textOffset);
                item.cchTextMax = ITEM_TEXT_CHARS;
                wchar_t text[ITEM_TEXT_CHARS] = L"";
                remote.Write(&item, sizeof item);
                Send(hList, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote.Address()));
                remote.Read(text, sizeof text, textOffset);
                // Guarantees an end to the string whatever was copied back.
                text[ITEM_TEXT_CHARS - 1] = L'\0';
                m_json.String(nullptr, text);
            }
            m_json.EndArray();
            LRESULT state = Send(hList, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK | LVIS_SELECTED);
            // The state image index sits in bits 12 to 15. With list-view check boxes 1 is
            // unchecked and 2 checked, so 0x2000 gives 2.
            m_json.Number("state_image", (state & LVIS_STATEIMAGEMASK) >> 12);
            m_json.Bool("selected", (state & LVIS_SELECTED) != 0);

            // The check box is the state image, between the row's left edge and its icon.
            RECT bounds = {LVIR_BOUNDS, 0, 0, 0};
            RECT icon = {LVIR_ICON, 0, 0, 0};
            remote.Write(&bounds, sizeof bounds);
            Send(hList, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(remote.Address()));
            remote.Read(&bounds, sizeof bounds);
            remote.Write(&icon, sizeof icon);
            Send(hList, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(remote.Address()));
            remote.Read(&icon, sizeof icon);
            // Aims midway between the row's edge, inset by 2, and the icon. With bounds.left 0 and
            // icon.left 20, x is 11.
            POINT check = {(bounds.left + 2 + icon.left) / 2, (bounds.top + bounds.bottom) / 2};
            // No gap before the icon means no middle to aim at, so a fixed 10 pixels from the edge
            // is used.
            if (icon.left <= bounds.left + 2)
                check.x = bounds.left + 10;
            // Lies right of the icon, clear of the check box: an icon ending at 36 in a row ending
            // at 300 gives 168. It must copy check.y before the conversions below, or y would be
            // shifted to screen coordinates twice.
            POINT row = {(icon.right + bounds.right) / 2, check.y};
            ClientToScreen(hList, &check);
            ClientToScreen(hList, &row);
            m_json.BeginArray("check_point");
            m_json.Number(nullptr, check.x);
            m_json.Number(nullptr, check.y);
            m_json.EndArray();
            m_json.BeginArray("row_point");
            m_json.Number(nullptr, row.x);
            m_json.Number(nullptr, row.y);
            m_json.EndArray();
            m_json.EndObject();
        }
        m_json.EndArray();
    }
    CloseHandle(hProcess);
}
