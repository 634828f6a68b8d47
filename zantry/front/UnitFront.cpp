#include "UnitFront.h"

#include "drivecode/DriveCodes.h"
#include "zantry/front/InfoRecord.h"
#include "zantry/front/ZantryStatus.h"

namespace {

// A unit with no serial number of its own reports this plus its number among all units.
const std::uint32_t SERIAL_BASE = 0x5A540000;

} // namespace

std::optional<std::size_t> CUnitFront::IndexOf(const Unit* pUnit)
{
    return pUnit != nullptr ? std::optional<std::size_t>(pUnit->nIndex) : std::nullopt;
}

CUnitFront::CUnitFront(const std::vector<CUnitKind*>& kinds, CJournal& journal) : m_journal(journal)
{
    for (std::size_t nKind = 0; nKind < kinds.size(); ++nKind)
    {
        m_kinds.push_back(Kind{kinds[nKind], kinds[nKind]->FirstHandle()});
        for (std::size_t i = 0; i < kinds[nKind]->Count(); ++i)
            m_units.push_back(Unit{nKind, i, 0, false});
    }
}

std::function<void()> CUnitFront::PrepareOpen()
{
    const Unit* pUnit = NextUnitToOpen();
    if (pUnit == nullptr)
        return [] {};
    CUnitKind* pKind = &KindOf(pUnit);
    const std::size_t nIndex = pUnit->nIndex;
    return [pKind, nIndex] { pKind->Prepare(nIndex); };
}

int CUnitFront::Open(TxHandle* phTransmitter, int nContext, int nFlags)
{
    Unit* pUnit = NextUnitToOpen();
    // With no unit left the search ended in the last unit's kind.
    CUnitKind& kind = pUnit != nullptr || m_units.empty() ? KindOf(pUnit) : KindOf(&m_units.back());
    kind.Enter(Entry::OPEN);
    const std::string args = CJournal::Field("context", nContext) + CJournal::Field("flags", nFlags);
    if (phTransmitter == nullptr)
    {
        Journal("TxOpen h=-" + args, nullptr, ZANTRY_BAD_POINTER);
        kind.Done(Entry::OPEN, std::nullopt, ZANTRY_BAD_POINTER);
        return ZANTRY_BAD_POINTER;
    }
    int nStatus = ZANTRY_NO_UNIT;
    *phTransmitter = 0;
    if (pUnit != nullptr)
    {
        bool bRefused = false;
        nStatus = kind.Open(pUnit->nIndex, bRefused);
        // A refused unit is skipped from now on, so the next open reaches the next unit, as with a
        // unit that is unplugged.
        if (bRefused)
            pUnit->bRefused = true;
        else if (nStatus == ZANTRY_OK)
        {
            pUnit->hHandle = NextHandle(m_kinds[pUnit->nKind]);
            *phTransmitter = pUnit->hHandle;
        }
    }
    Journal("TxOpen" + CJournal::Field("h", *phTransmitter) + args, pUnit, nStatus);
    kind.Done(Entry::OPEN, IndexOf(pUnit), nStatus);
    return nStatus;
}

int CUnitFront::Close(TxHandle hTransmitter, int nReserved)
{
    Unit* pUnit = UnitFor(hTransmitter);
    CUnitKind& kind = KindOf(pUnit);
    kind.Enter(Entry::CLOSE);
    int nStatus = ZANTRY_BAD_HANDLE;
    if (pUnit != nullptr)
    {
        kind.Close(pUnit->nIndex);
        Release(*pUnit);
        nStatus = ZANTRY_OK;
    }
    Journal("TxClose" + CJournal::Field("h", hTransmitter) + CJournal::Field("reserved", nReserved), pUnit, nStatus);
    kind.Done(Entry::CLOSE, IndexOf(pUnit), nStatus);
    return nStatus;
}

int CUnitFront::Command(TxHandle hTransmitter, int nCode, int nReserved)
{
    return Drive(Entry::COMMAND, hTransmitter, IsDriveCode(nCode) ? ZANTRY_OK : ZANTRY_BAD_CODE,
                 "TxCommand" + CJournal::Field("h", hTransmitter) + CJournal::Field("code", nCode) +
                     CJournal::Field("reserved", nReserved),
                 [nCode](CUnitKind& kind, std::size_t nUnit) { return kind.Command(nUnit, nCode); });
}

int CUnitFront::GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    Unit* pUnit = UnitFor(hTransmitter);
    CUnitKind& kind = KindOf(pUnit);
    kind.Enter(Entry::GET_INFO);
    int nStatus = InfoArgumentsStatus(pInfo, pUnit != nullptr);
    const char* written = "none";
    if (nStatus == ZANTRY_OK)
    {
        const std::uint8_t byBand = kind.Band(pUnit->nIndex);
        const CUnitKind::InfoWritten what = kind.Info(pUnit->nIndex);
        if (what == CUnitKind::INFO_RECORD)
        {
            const std::uint32_t nSerial =
                kind.SerialNumber(pUnit->nIndex)
                    .value_or(SERIAL_BASE + static_cast<std::uint32_t>(pUnit - m_units.data()));
            WriteInfoRecord(*pInfo, nSerial, kind.ModelName() + std::to_string(byBand), byBand);
            written = "record";
        }
        else
        {
            nStatus = ZANTRY_INFO_FAULT;
            if (what == CUnitKind::INFO_BAND)
            {
                pInfo->byBand = byBand;
                written = "band";
            }
        }
    }
    const std::string size = pInfo == nullptr ? " size=-" : CJournal::Field("size", pInfo->cbSize);
    Journal("TxGetInfo" + CJournal::Field("h", hTransmitter) + size + " written=" + written, pUnit, nStatus);
    kind.Done(Entry::GET_INFO, IndexOf(pUnit), nStatus);
    return nStatus;
}

int CUnitFront::Boost(TxHandle hTransmitter, int nOn)
{
    return Drive(Entry::BOOST, hTransmitter, nOn == 0 || nOn == 1 ? ZANTRY_OK : ZANTRY_BAD_BOOST,
                 "TxBoost" + CJournal::Field("h", hTransmitter) + CJournal::Field("on", nOn),
                 [nOn](CUnitKind& kind, std::size_t nUnit) { return kind.Boost(nUnit, nOn == 1); });
}

// The handle first, then the argument (nArgument: its status), then the kind drives the unit.
int CUnitFront::Drive(Entry entry, TxHandle hTransmitter, int nArgument, const std::string& call,
                      const std::function<int(CUnitKind&, std::size_t)>& drive)
{
    Unit* pUnit = UnitFor(hTransmitter);
    CUnitKind& kind = KindOf(pUnit);
    kind.Enter(entry);
    int nStatus = ZANTRY_BAD_HANDLE;
    if (pUnit != nullptr)
        nStatus = nArgument == ZANTRY_OK ? drive(kind, pUnit->nIndex) : nArgument;
    Journal(call, pUnit, nStatus);
    kind.Done(entry, IndexOf(pUnit), nStatus);
    return nStatus;
}

// 0 is never a handle.
CUnitFront::Unit* CUnitFront::UnitFor(TxHandle hTransmitter)
{
    if (hTransmitter == 0)
        return nullptr;
    for (Unit& unit : m_units)
    {
        if (unit.hHandle == hTransmitter)
            return &unit;
    }
    return nullptr;
}

// The first unit in order that is neither open nor refused an open before.
CUnitFront::Unit* CUnitFront::NextUnitToOpen()
{
    for (Unit& unit : m_units)
    {
        if (unit.hHandle == 0 && !unit.bRefused)
            return &unit;
    }
    return nullptr;
}

CUnitKind& CUnitFront::KindOf(const Unit* pUnit)
{
    return *m_kinds[pUnit != nullptr ? pUnit->nKind : 0].pKind;
}

// Never 0 and never one still open, even once the counter wraps.
TxHandle CUnitFront::NextHandle(Kind& kind)
{
    for (;;)
    {
        const TxHandle hCandidate = kind.hNext++;
        if (hCandidate != 0 && UnitFor(hCandidate) == nullptr)
            return hCandidate;
    }
}

// Once no unit of its kind is held, as after a rescan's closes, the kind's units that refused an
// open are tried again.
void CUnitFront::Release(Unit& unit)
{
    unit.hHandle = 0;
    for (const Unit& other : m_units)
    {
        if (other.nKind == unit.nKind && other.hHandle != 0)
            return;
    }
    for (Unit& other : m_units)
    {
        if (other.nKind == unit.nKind)
            other.bRefused = false;
    }
}

void CUnitFront::Journal(const std::string& call, const Unit* pUnit, int nStatus)
{
    std::string unit = " unit=- band=-";
    if (pUnit != nullptr)
        unit = CJournal::Field("unit", pUnit - m_units.data()) +
               CJournal::Field("band", m_kinds[pUnit->nKind].pKind->Band(pUnit->nIndex));
    m_journal.Write(call + unit + CJournal::Field("status", nStatus));
}
