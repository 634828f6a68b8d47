#include "SerialUnits.h"

#include "drivecode/DriveCodes.h"
#include "zantry/InfoRecord.h"
#include "zantry/UnitHandles.h"
#include "zantry/ZantryStatus.h"

namespace {

// Apart from the simulated units' handles, which count up from 1001.
const TxHandle FIRST_HANDLE = 0x40000001;
// The close's neutral frame gets this long to go out before the program goes on (and may exit).
const unsigned CLOSE_WAIT_MS = 200;

std::string Field(const char* name, long long nValue)
{
    return std::string(" ") + name + "=" + std::to_string(nValue);
}

} // namespace

CSerialUnits::CSerialUnits(const ZantrySettings& settings, CJournal& journal, std::size_t nFirstUnit)
    : m_settings(settings), m_journal(journal), m_nFirstUnit(nFirstUnit), m_hNext(FIRST_HANDLE)
{
    for (const SerialUnitSetting& setting : settings.serialUnits)
        m_units.push_back(
            Unit{std::unique_ptr<CSerialLink>(new CSerialLink(setting.port, journal)), setting, 0, false, 0});
}

bool CSerialUnits::IsEmpty() const
{
    return m_units.empty();
}

bool CSerialUnits::Holds(TxHandle hTransmitter) const
{
    return UnitFor(hTransmitter) != nullptr;
}

int CSerialUnits::Open(TxHandle* phTransmitter, int nContext, int nFlags)
{
    const std::string args = Field("context", nContext) + Field("flags", nFlags);
    if (phTransmitter == nullptr)
    {
        Journal("TxOpen h=-" + args, nullptr, ZANTRY_BAD_POINTER);
        return ZANTRY_BAD_POINTER;
    }
    Unit* pUnit = NextUnitToOpen(m_units.data(), m_units.data() + m_units.size());
    int nStatus = ZANTRY_NO_UNIT;
    *phTransmitter = 0;
    if (pUnit != nullptr)
    {
        const CSerialLink::Result result = pUnit->pLink->Connect(
            m_settings.serialDrive, static_cast<unsigned>(m_settings.nSerialGreetMs), pUnit->nSerialNumber);
        if (result == CSerialLink::CONNECTED)
        {
            pUnit->hHandle = NextHandle();
            *phTransmitter = pUnit->hHandle;
            nStatus = ZANTRY_OK;
        }
        else
        {
            // As an unplugged simulated unit: the next open reaches the next unit.
            pUnit->bRefused = true;
            nStatus = result == CSerialLink::PORT_FAILED ? ZANTRY_PORT_FAILED : ZANTRY_NO_ANSWER;
        }
    }
    Journal("TxOpen" + Field("h", *phTransmitter) + args, pUnit, nStatus);
    return nStatus;
}

int CSerialUnits::Close(TxHandle hTransmitter, int nReserved)
{
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_BAD_HANDLE;
    if (pUnit != nullptr)
    {
        // The port stays open, so the board is not reset at the next open.
        pUnit->pLink->Neutral(CLOSE_WAIT_MS);
        ReleaseHandle(*pUnit, m_units.data(), m_units.data() + m_units.size());
        nStatus = ZANTRY_OK;
    }
    Journal("TxClose" + Field("h", hTransmitter) + Field("reserved", nReserved), pUnit, nStatus);
    return nStatus;
}

int CSerialUnits::Command(TxHandle hTransmitter, int nCode, int nReserved)
{
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_OK;
    if (pUnit == nullptr)
        nStatus = ZANTRY_BAD_HANDLE;
    else if (!IsDriveCode(nCode))
        nStatus = ZANTRY_BAD_CODE;
    else if (!pUnit->pLink->Command(static_cast<std::uint8_t>(nCode)))
        nStatus = ZANTRY_UNIT_LOST;
    Journal("TxCommand" + Field("h", hTransmitter) + Field("code", nCode) + Field("reserved", nReserved), pUnit,
            nStatus);
    return nStatus;
}

int CSerialUnits::GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    Unit* pUnit = UnitFor(hTransmitter);
    const int nStatus = InfoArgumentsStatus(pInfo, pUnit != nullptr);
    const char* written = "none";
    if (nStatus == ZANTRY_OK)
    {
        // The board's serial number, as the simulated units write theirs.
        WriteInfoRecord(*pInfo, pUnit->nSerialNumber, "Serial TX-" + std::to_string(pUnit->setting.byBand),
                        pUnit->setting.byBand);
        written = "record";
    }
    const std::string size = pInfo == nullptr ? " size=-" : Field("size", pInfo->cbSize);
    Journal("TxGetInfo" + Field("h", hTransmitter) + size + " written=" + written, pUnit, nStatus);
    return nStatus;
}

int CSerialUnits::Boost(TxHandle hTransmitter, int nOn)
{
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_OK;
    if (pUnit == nullptr)
        nStatus = ZANTRY_BAD_HANDLE;
    else if (nOn != 0 && nOn != 1)
        nStatus = ZANTRY_BAD_BOOST;
    else if (!pUnit->pLink->Boost(nOn == 1))
        nStatus = ZANTRY_UNIT_LOST;
    Journal("TxBoost" + Field("h", hTransmitter) + Field("on", nOn), pUnit, nStatus);
    return nStatus;
}

CSerialUnits::Unit* CSerialUnits::UnitFor(TxHandle hTransmitter)
{
    return FindUnitByHandle(m_units.data(), m_units.data() + m_units.size(), hTransmitter);
}

const CSerialUnits::Unit* CSerialUnits::UnitFor(TxHandle hTransmitter) const
{
    return FindUnitByHandle(m_units.data(), m_units.data() + m_units.size(), hTransmitter);
}

TxHandle CSerialUnits::NextHandle()
{
    return NextFreeHandle(m_hNext, m_units.data(), m_units.data() + m_units.size());
}

void CSerialUnits::Journal(const std::string& call, const Unit* pUnit, int nStatus)
{
    std::string unit = " unit=- band=-";
    if (pUnit != nullptr)
        unit = Field("unit", static_cast<long long>(m_nFirstUnit) + (pUnit - m_units.data())) +
               Field("band", pUnit->setting.byBand);
    m_journal.Write(call + unit + Field("status", nStatus));
}
