#pragma once

#include "transmitter/ZantryLib.h"

// Both kinds of unit hand out handles the same way: each unit holds its open handle in hHandle,
// 0 when it is free, and 0 is never a handle.
template <class Unit>
Unit* FindUnitByHandle(Unit* pFirst, Unit* pEnd, TxHandle hTransmitter)
{
    if (hTransmitter == 0)
        return nullptr;
    for (Unit* pUnit = pFirst; pUnit != pEnd; ++pUnit)
    {
        if (pUnit->hHandle == hTransmitter)
            return pUnit;
    }
    return nullptr;
}

// Never 0 and never one still open, even once the counter wraps.
template <class Unit>
TxHandle NextFreeHandle(TxHandle& hNext, const Unit* pFirst, const Unit* pEnd)
{
    for (;;)
    {
        const TxHandle hCandidate = hNext++;
        if (hCandidate != 0 && FindUnitByHandle(pFirst, pEnd, hCandidate) == nullptr)
            return hCandidate;
    }
}

// The unit the next open reaches: the first that is neither open nor refused an open before.
template <class Unit>
Unit* NextUnitToOpen(Unit* pFirst, Unit* pEnd)
{
    for (Unit* pUnit = pFirst; pUnit != pEnd; ++pUnit)
    {
        if (pUnit->hHandle == 0 && !pUnit->bRefused)
            return pUnit;
    }
    return nullptr;
}

// Frees the unit's handle. Once nothing is held, as after a rescan's closes, units that refused an
// open are tried again.
template <class Unit>
void ReleaseHandle(Unit& unit, Unit* pFirst, Unit* pEnd)
{
    unit.hHandle = 0;
    for (Unit* pUnit = pFirst; pUnit != pEnd; ++pUnit)
    {
        if (pUnit->hHandle != 0)
            return;
    }
    for (Unit* pUnit = pFirst; pUnit != pEnd; ++pUnit)
        pUnit->bRefused = false;
}
