#pragma once

#include "transmitter/ZantryLib.h"
#include "zantry/front/Journal.h"
#include "zantry/front/UnitKind.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The five entries' work that every kind of unit shares: hands out handles, checks every argument,
// skips a unit that refused an open until no unit of its kind is held, and journals each call as it
// returns.
// The kinds' units stand in the order of the kinds, numbered on from one kind to the next.
class CUnitFront
{
public:
    CUnitFront(const std::vector<CUnitKind*>& kinds, CJournal& journal);
    CUnitFront(const CUnitFront&) = delete;
    CUnitFront& operator=(const CUnitFront&) = delete;

    // What is to be done, with no lock held, before the next Open: the kind of the unit it would
    // reach gets it ready.
    std::function<void()> PrepareOpen();
    int Open(TxHandle* phTransmitter, int nContext, int nFlags);
    int Close(TxHandle hTransmitter, int nReserved);
    int Command(TxHandle hTransmitter, int nCode, int nReserved);
    int GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo);
    int Boost(TxHandle hTransmitter, int nOn);

private:
    struct Kind
    {
        CUnitKind* pKind;
        TxHandle hNext;
    };

    struct Unit
    {
        std::size_t nKind;
        std::size_t nIndex; // among its kind's units
        TxHandle hHandle;   // 0: free
        bool bRefused;      // it refused an open; skipped until its kind's handles are all closed
    };

    int Drive(Entry entry, TxHandle hTransmitter, int nArgument, const std::string& call,
              const std::function<int(CUnitKind&, std::size_t)>& drive);
    Unit* UnitFor(TxHandle hTransmitter);
    Unit* NextUnitToOpen();
    // The kind a call goes to: its unit's, and for a call that reaches no unit the first kind's.
    CUnitKind& KindOf(const Unit* pUnit);
    TxHandle NextHandle(Kind& kind);
    void Release(Unit& unit);
    void Journal(const std::string& call, const Unit* pUnit, int nStatus);
    // The unit's number among its kind's, as the kind knows it.
    static std::optional<std::size_t> IndexOf(const Unit* pUnit);

    std::vector<Kind> m_kinds;
    std::vector<Unit> m_units;
    CJournal& m_journal;
};
