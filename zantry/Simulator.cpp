#include "Simulator.h"

#include "drivecode/DriveCodes.h"
#include "zantry/InfoRecord.h"
#include "zantry/UnitHandles.h"
#include "zantry/ZantryStatus.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <thread>

namespace {

const TxHandle FIRST_HANDLE = 1001;
const std::uint32_t SERIAL_BASE = 0x5A540000;

bool Contains(const std::vector<int>& units, std::size_t nUnit)
{
    return std::find(units.begin(), units.end(), static_cast<int>(nUnit)) != units.end();
}

std::string Field(const char* name, long long nValue)
{
    return std::string(" ") + name + "=" + std::to_string(nValue);
}

} // namespace

CSimulator::CSimulator(const ZantrySettings& settings, CJournal& journal)
    : m_settings(settings), m_journal(journal), m_hNext(FIRST_HANDLE), m_nCommandCalls(0)
{
    const auto hold = std::chrono::milliseconds(settings.nHoldMs);
    for (std::size_t i = 0; i < settings.bands.size(); ++i)
    {
        m_units.push_back(Unit{CUnitModel(settings.bands[i], hold), 0, false, Contains(settings.openFailUnits, i),
                               Contains(settings.openZeroUnits, i), Contains(settings.infoFailUnits, i),
                               Contains(settings.infoFailBandUnits, i)});
    }
}

int CSimulator::Open(TxHandle* phTransmitter, int nContext, int nFlags)
{
    Delay();
    const std::string args = Field("context", nContext) + Field("flags", nFlags);
    if (phTransmitter == nullptr)
    {
        Journal("TxOpen h=-" + args, nullptr, ZANTRY_BAD_POINTER);
        return ZANTRY_BAD_POINTER;
    }
    Unit* pUnit = NextUnitToOpen(m_units.data(), m_units.data() + m_units.size());
    int nStatus = ZANTRY_OK;
    *phTransmitter = 0;
    if (pUnit == nullptr)
    {
        nStatus = ZANTRY_NO_UNIT;
    }
    else if (pUnit->bOpenFails || pUnit->bOpenGivesZero)
    {
        // Skipped from now on, so the next open reaches the next unit, as with a unit that is unplugged.
        pUnit->bRefused = true;
        nStatus = pUnit->bOpenFails ? ZANTRY_OPEN_REFUSED : ZANTRY_OK;
    }
    else
    {
        pUnit->hHandle = NextHandle();
        *phTransmitter = pUnit->hHandle;
    }
    Journal("TxOpen" + Field("h", *phTransmitter) + args, pUnit, nStatus);
    return nStatus;
}

int CSimulator::Close(TxHandle hTransmitter, int nReserved)
{
    Delay();
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_BAD_HANDLE;
    if (pUnit != nullptr)
    {
        // Nothing drives the model once its unit is closed.
        pUnit->model.Command(CUnitModel::STOP_CODE, CUnitModel::Clock::now());
        ReleaseHandle(*pUnit, m_units.data(), m_units.data() + m_units.size());
        nStatus = ZANTRY_OK;
    }
    Journal("TxClose" + Field("h", hTransmitter) + Field("reserved", nReserved), pUnit, nStatus);
    if (nStatus == ZANTRY_OK)
        JournalPose(*pUnit, CUnitModel::Clock::now());
    return nStatus;
}

int CSimulator::Command(TxHandle hTransmitter, int nCode, int nReserved)
{
    Delay();
    ++m_nCommandCalls;
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_OK;
    if (pUnit == nullptr)
        nStatus = ZANTRY_BAD_HANDLE;
    else if (!IsDriveCode(nCode))
        nStatus = ZANTRY_BAD_CODE;
    else if (m_settings.nCommandFailEvery > 0 && m_nCommandCalls % m_settings.nCommandFailEvery == 0)
        nStatus = ZANTRY_COMMAND_FAULT;
    else
        pUnit->model.Command(nCode, CUnitModel::Clock::now());
    Journal("TxCommand" + Field("h", hTransmitter) + Field("code", nCode) + Field("reserved", nReserved), pUnit,
            nStatus);
    if (nStatus == ZANTRY_OK)
        JournalPose(*pUnit, CUnitModel::Clock::now());
    return nStatus;
}

int CSimulator::GetInfo(TxHandle hTransmitter, TransmitterInfo* pInfo)
{
    Delay();
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = InfoArgumentsStatus(pInfo, pUnit != nullptr);
    const char* written = "none";
    if (nStatus == ZANTRY_OK && pUnit->bInfoFails)
        nStatus = ZANTRY_INFO_FAULT;
    else if (nStatus == ZANTRY_OK && pUnit->bInfoFailsWithBand)
    {
        nStatus = ZANTRY_INFO_FAULT;
        pInfo->byBand = pUnit->model.Band();
        written = "band";
    }
    else if (nStatus == ZANTRY_OK)
    {
        WriteInfoRecord(*pInfo, SERIAL_BASE + static_cast<std::uint32_t>(pUnit - m_units.data()),
                        "Zantry TX-" + std::to_string(pUnit->model.Band()), pUnit->model.Band());
        written = "record";
    }
    const std::string size = pInfo == nullptr ? " size=-" : Field("size", pInfo->cbSize);
    Journal("TxGetInfo" + Field("h", hTransmitter) + size + " written=" + written, pUnit, nStatus);
    return nStatus;
}

int CSimulator::Boost(TxHandle hTransmitter, int nOn)
{
    Delay();
    Unit* pUnit = UnitFor(hTransmitter);
    int nStatus = ZANTRY_OK;
    if (pUnit == nullptr)
        nStatus = ZANTRY_BAD_HANDLE;
    else if (nOn != 0 && nOn != 1)
        nStatus = ZANTRY_BAD_BOOST;
    else
        pUnit->model.SetBoost(nOn == 1, CUnitModel::Clock::now());
    Journal("TxBoost" + Field("h", hTransmitter) + Field("on", nOn), pUnit, nStatus);
    if (nStatus == ZANTRY_OK)
        JournalPose(*pUnit, CUnitModel::Clock::now());
    return nStatus;
}

bool CSimulator::HasFreeUnit() const
{
    return std::any_of(m_units.begin(), m_units.end(),
                       [](const Unit& unit) { return unit.hHandle == 0 && !unit.bRefused; });
}

void CSimulator::FieldModels(const CUnitModel* (&bySlot)[FIELD_SLOTS]) const
{
    std::fill(std::begin(bySlot), std::end(bySlot), nullptr);
    for (auto unit = m_units.rbegin(); unit != m_units.rend(); ++unit)
    {
        const int nSlot = FieldSlotOf(unit->model.Band());
        if (nSlot != NO_SLOT)
            bySlot[nSlot] = &unit->model;
    }
}

void CSimulator::JournalField()
{
    const CUnitModel::Clock::time_point now = CUnitModel::Clock::now();
    for (const Unit& unit : m_units)
    {
        const int nSlot = FieldSlotOf(unit.model.Band());
        char colour[16];
        std::snprintf(colour, sizeof(colour), " colour=#%06X", static_cast<unsigned>(SlotColourOf(nSlot)));
        JournalPose(unit, now, Field("slot", nSlot) + colour + Field("edge", static_cast<int>(FIELD_HALF_SIZE)));
    }
}

// Where the model is as the call returns; only with the field on, so other journals keep their shape.
void CSimulator::JournalPose(const Unit& unit, CUnitModel::Clock::time_point now, const std::string& extra)
{
    if (m_settings.nField == 0 || !m_journal.IsOpen())
        return;
    const ModelPose pose = unit.model.PoseAt(now);
    char text[128];
    std::snprintf(text, sizeof(text), " x=%.3f y=%.3f heading=%.0f speed=%.1f boost=%d stopped=%d", pose.position.x,
                  pose.position.y, pose.dHeading, pose.dSpeed, pose.bBoosted ? 1 : 0, pose.bStopped ? 1 : 0);
    m_journal.Write("model" + Field("unit", &unit - m_units.data()) + Field("band", unit.model.Band()) + extra + text);
}

CSimulator::Unit* CSimulator::UnitFor(TxHandle hTransmitter)
{
    return FindUnitByHandle(m_units.data(), m_units.data() + m_units.size(), hTransmitter);
}

TxHandle CSimulator::NextHandle()
{
    return NextFreeHandle(m_hNext, m_units.data(), m_units.data() + m_units.size());
}

void CSimulator::Delay() const
{
    if (m_settings.nDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.nDelayMs));
}

void CSimulator::Journal(const std::string& call, const Unit* pUnit, int nStatus)
{
    std::string unit = " unit=- band=-";
    if (pUnit != nullptr)
        unit = Field("unit", pUnit - m_units.data()) + Field("band", pUnit->model.Band());
    m_journal.Write(call + unit + Field("status", nStatus));
}
