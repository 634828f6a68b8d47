#pragma once

#include <windows.h>

#include "CmdTarget.h"

// Marks message handlers in class declarations.
#define afx_msg

// The handler kinds that exist, one per handler signature.
enum AfxSig
{
    AfxSig_end = 0, // the entry that ends a map
    AfxSig_v,       // void ()             ON_COMMAND, ON_BN_CLICKED, ON_WM_PAINT
    AfxSig_v_u_l,   // void (UINT, LPARAM) ON_WM_SYSCOMMAND
    AfxSig_v_up,    // void (UINT_PTR)     ON_WM_TIMER
    AfxSig_hcur_v   // HCURSOR ()          ON_WM_QUERYDRAGICON
};

typedef void (CCmdTarget::*AFX_PMSG_V)();
typedef void (CCmdTarget::*AFX_PMSG_V_U_L)(UINT, LPARAM);
typedef void (CCmdTarget::*AFX_PMSG_V_UP)(UINT_PTR);
typedef HCURSOR (CCmdTarget::*AFX_PMSG_HCUR_V)();

// The member pointer of an entry; which member is set follows from the entry's kind.
union AFX_PMSG
{
    constexpr AFX_PMSG() : pfnV(nullptr) {}
    constexpr AFX_PMSG(AFX_PMSG_V pfn) : pfnV(pfn) {}
    constexpr AFX_PMSG(AFX_PMSG_V_U_L pfn) : pfnVUL(pfn) {}
    constexpr AFX_PMSG(AFX_PMSG_V_UP pfn) : pfnVUP(pfn) {}
    constexpr AFX_PMSG(AFX_PMSG_HCUR_V pfn) : pfnHcurV(pfn) {}

    AFX_PMSG_V pfnV;
    AFX_PMSG_V_U_L pfnVUL;
    AFX_PMSG_V_UP pfnVUP;
    AFX_PMSG_HCUR_V pfnHcurV;
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message
    UINT nCode;    // notification code, for WM_COMMAND
    UINT nID;      // control or command id, for WM_COMMAND
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null at the root
    const AFX_MSGMAP_ENTRY* lpEntries;    // ends with an AfxSig_end entry
};

// The map macros keep their own layout: entries and braces that open in one macro and close in another.
// clang-format off
#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const AFX_MSGMAP* GetThisMessageMap();               \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const                     \
    {                                                                     \
        return GetThisMessageMap();                                       \
    }                                                                     \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                       \
    {                                                                     \
        [[maybe_unused]] typedef theClass ThisClass;                      \
        typedef baseClass TheBaseClass;                                   \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                 \
            {0, 0, 0, AfxSig_end, AFX_PMSG()}                             \
        };                                                                \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
        return &messageMap;                                               \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), AfxSig_v, AFX_PMSG(static_cast<AFX_PMSG_V>(memberFxn))},

#define ON_BN_CLICKED(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, (UINT)(id), AfxSig_v, AFX_PMSG(static_cast<AFX_PMSG_V>(memberFxn))},

#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, AfxSig_v_u_l, AFX_PMSG(static_cast<AFX_PMSG_V_U_L>(&ThisClass::OnSysCommand))},

#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, AfxSig_v, AFX_PMSG(static_cast<AFX_PMSG_V>(&ThisClass::OnPaint))},

#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, AfxSig_v_up, AFX_PMSG(static_cast<AFX_PMSG_V_UP>(&ThisClass::OnTimer))},

#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, AfxSig_hcur_v, AFX_PMSG(static_cast<AFX_PMSG_HCUR_V>(&ThisClass::OnQueryDragIcon))},
// clang-format on
