#pragma once

#include "transmitter/ZantryLib.h"
#include "zantry/Journal.h"
#include "zantry/Settings.h"
#include "zantry/UnitModel.h"

#include <string>
#include <vector>

// The simulated transmitter units behind the five entries: hands out handles, checks every
// argument, injects the configured faults and journals each call as it returns.
class CSimulator
{
public:
    CSimulator(const ZantrySettings& settings, CJournal& journal);
    CSimulator(const CSimulator&) = delete;
    CSimulator& operator=(const CSimulator&) = delete;

    int Open(TxHandle* phTransmitter, int nContext, int nFlags);
    int Close(TxHandle hTransmitter, int nReserved);
    int Command(TxHandle hTransmitter, int nCode, int nReserved);
    int GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo);
    int Boost(TxHandle hTransmitter, int nOn);

    // True while an open would reach a unit (one no handle holds and not refused).
    bool HasFreeUnit() const;
    // The model the field draws in each slot: its band's first unit's, nullptr for a band with none.
    void FieldModels(const CUnitModel* (&bySlot)[FIELD_SLOTS]) const;
    // With the field on, one "model" line per unit with its slot's colour and start: the field's legend.
    void JournalField();

private:
    struct Unit
    {
        CUnitModel model;
        TxHandle hHandle; // 0: free
        bool bRefused;    // a faulty open reached it; skipped until every handle is closed
        bool bOpenFails;
        bool bOpenGivesZero;
        bool bInfoFails;
        bool bInfoFailsWithBand;
    };

    Unit* UnitFor(TxHandle hTransmitter);
    TxHandle NextHandle();
    void Delay() const;
    void Journal(const std::string& call, const Unit* pUnit, int nStatus);
    void JournalPose(const Unit& unit, CUnitModel::Clock::time_point now, const std::string& extra = std::string());

    ZantrySettings m_settings;
    CJournal& m_journal;
    std::vector<Unit> m_units;
    TxHandle m_hNext;
    long long m_nCommandCalls;
};
