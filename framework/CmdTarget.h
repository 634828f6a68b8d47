#pragma once

#include <windows.h>

#include "Object.h"

struct AFX_MSGMAP;
struct AFX_MSGMAP_ENTRY;

// A class with a message map. The map is static data; the dispatcher below walks it from
// the most derived class's entries to the root's.
class CCmdTarget : public CObject
{
public:
    // Runs the handler mapped to WM_COMMAND with this id and notification code; FALSE if none.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry for the message, in this class's map or else in its bases' maps.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
    // Calls the entry's handler with the message's arguments; gives the handler's result.
    LRESULT DispatchEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam);
};
