#include "CmdTarget.h"

#include "MessageMap.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, AfxSig_end, AFX_PMSG()}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != AfxSig_end; ++pEntry)
        {
            if (pEntry->nMessage == nMessage && pEntry->nCode == nCode && pEntry->nID == nID)
                return pEntry;
        }
    }
    return nullptr;
}

LRESULT CCmdTarget::DispatchEntry(const AFX_MSGMAP_ENTRY& entry, WPARAM wParam, LPARAM lParam)
{
    switch (entry.nSig)
    {
    case AfxSig_v:
        (this->*entry.pfn.pfnV)();
        return 0;
    case AfxSig_v_u_l:
        (this->*entry.pfn.pfnVUL)(static_cast<UINT>(wParam), lParam);
        return 0;
    case AfxSig_v_up:
        (this->*entry.pfn.pfnVUP)(static_cast<UINT_PTR>(wParam));
        return 0;
    case AfxSig_hcur_v:
        return reinterpret_cast<LRESULT>((this->*entry.pfn.pfnHcurV)());
    case AfxSig_end:
        break;
    }
    return 0;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (pEntry == nullptr)
        return FALSE;
    DispatchEntry(*pEntry, 0, 0);
    return TRUE;
}
