#pragma once

#include "transmitter/ZantryLib.h"
#include "zantry/Journal.h"
#include "zantry/SerialLink.h"
#include "zantry/Settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The units on serial ports behind the five entries, after the simulated ones: hands out their
// handles, checks every argument as the simulator does, and journals each call in the same form.
class CSerialUnits
{
public:
    // Unit numbers in the journal continue after nFirstUnit simulated units.
    CSerialUnits(const ZantrySettings& settings, CJournal& journal, std::size_t nFirstUnit);
    CSerialUnits(const CSerialUnits&) = delete;
    CSerialUnits& operator=(const CSerialUnits&) = delete;

    bool IsEmpty() const;
    bool Holds(TxHandle hTransmitter) const;

    int Open(TxHandle* phTransmitter, int nContext, int nFlags);
    int Close(TxHandle hTransmitter, int nReserved);
    int Command(TxHandle hTransmitter, int nCode, int nReserved);
    int GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo);
    int Boost(TxHandle hTransmitter, int nOn);

private:
    struct Unit
    {
        std::unique_ptr<CSerialLink> pLink;
        SerialUnitSetting setting;
        TxHandle hHandle; // 0: free
        bool bRefused;    // its open failed; skipped until every handle is closed
        std::uint32_t nSerialNumber;
    };

    Unit* UnitFor(TxHandle hTransmitter);
    const Unit* UnitFor(TxHandle hTransmitter) const;
    TxHandle NextHandle();
    void Journal(const std::string& call, const Unit* pUnit, int nStatus);

    ZantrySettings m_settings;
    CJournal& m_journal;
    std::size_t m_nFirstUnit;
    std::vector<Unit> m_units;
    TxHandle m_hNext;
};
