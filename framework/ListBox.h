#pragma once

#include <windows.h>

#include "Wnd.h"

// A view of a list box.
class CListBox : public CWnd
{
public:
    CListBox();
    ~CListBox() override; // gives the window its own procedure back if it outlives the view

    int GetCount() const;
    int AddString(LPCTSTR lpszItem); // the new line's index
    int DeleteString(UINT nIndex);   // the number of lines left
    int SetCurSel(int nSelect);
    void ResetContent();

    // Makes the changes of one message (a tick's delete, add and select) draw as one paint after
    // it, in place of the list box drawing at once on each of them; the lines, the selection and
    // what is shown once painted stay the list box's own. Under Wine every change of a visible
    // list box with a scroll bar draws the bar again at once, some 4 ms each, whether it moved or
    // not. This bends the rule that a view only sends messages: it replaces the window's procedure
    // (restored when the window goes) and keeps the state of one held batch, since nothing else
    // can tell the list box to hold its drawing without drawing its bar when it lets go.
    BOOL DeferDrawing();

private:
    // What the scroll bar shows; the bar is drawn again only when it changed.
    struct ScrollState
    {
        BOOL bShown;
        SCROLLINFO info;
        bool operator==(const ScrollState& other) const;
    };

    static LRESULT CALLBACK DeferringProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void HoldDrawing();
    void DrawHeld();
    ScrollState CurrentScrollState() const;

    WNDPROC m_pfnListProc; // the list box's own procedure while DeferDrawing holds the window
    bool m_bHeld;
    bool m_bFrameDue; // a paint was due when the batch began
    ScrollState m_heldScroll;
};
