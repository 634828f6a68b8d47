#include "SimulatedUnits.h"

#include "drivecode/DriveCodes.h"
#include "zantry/front/ZantryStatus.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <thread>

namespace {

// Apart from the other kinds' handles.
const TxHandle FIRST_HANDLE = 1001;

bool Contains(const std::vector<int>& units, std::size_t nUnit)
{
    return std::find(units.begin(), units.end(), static_cast<int>(nUnit)) != units.end();
}

} // namespace

CSimulatedUnits::CSimulatedUnits(const ZantrySettings& settings, CJournal& journal)
    : CUnitKind(settings.bands, FIRST_HANDLE, "Zantry TX-"),
      m_settings(settings),
      m_journal(journal),
      m_nCommandCalls(0)
{
    const auto hold = std::chrono::milliseconds(settings.nHoldMs);
    for (std::size_t i = 0; i < settings.bands.size(); ++i)
    {
        m_units.push_back(Unit{CUnitModel(settings.bands[i], hold), Contains(settings.openFailUnits, i),
                               Contains(settings.openZeroUnits, i), Contains(settings.infoFailUnits, i),
                               Contains(settings.infoFailBandUnits, i)});
    }
}

// Every call waits the delay first, and every TxCommand counts towards the command fault, whatever
// its handle or code.
void CSimulatedUnits::Enter(Entry entry)
{
    if (m_settings.nDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.nDelayMs));
    if (entry == Entry::COMMAND)
        ++m_nCommandCalls;
}

int CSimulatedUnits::Open(std::size_t nUnit, bool& bRefused)
{
    const Unit& unit = m_units[nUnit];
    bRefused = unit.bOpenFails || unit.bOpenGivesZero;
    return unit.bOpenFails ? ZANTRY_OPEN_REFUSED : ZANTRY_OK;
}

void CSimulatedUnits::Close(std::size_t nUnit)
{
    m_units[nUnit].model.Command(DRIVE_CODE_STOP, CUnitModel::Clock::now());
}

int CSimulatedUnits::Command(std::size_t nUnit, int nCode)
{
    if (m_settings.nCommandFailEvery > 0 && m_nCommandCalls % m_settings.nCommandFailEvery == 0)
        return ZANTRY_COMMAND_FAULT;
    m_units[nUnit].model.Command(nCode, CUnitModel::Clock::now());
    return ZANTRY_OK;
}

int CSimulatedUnits::Boost(std::size_t nUnit, bool bOn)
{
    m_units[nUnit].model.SetBoost(bOn, CUnitModel::Clock::now());
    return ZANTRY_OK;
}

CUnitKind::InfoWritten CSimulatedUnits::Info(std::size_t nUnit)
{
    const Unit& unit = m_units[nUnit];
    if (unit.bInfoFails)
        return INFO_NONE;
    return unit.bInfoFailsWithBand ? INFO_BAND : INFO_RECORD;
}

// A call that may have moved a model journals where it is as the call returns.
void CSimulatedUnits::Done(Entry entry, std::optional<std::size_t> unit, int nStatus)
{
    if (unit && nStatus == ZANTRY_OK && entry != Entry::OPEN && entry != Entry::GET_INFO)
        JournalPose(*unit, CUnitModel::Clock::now());
}

void CSimulatedUnits::FieldModels(const CUnitModel* (&bySlot)[FIELD_SLOTS]) const
{
    std::fill(std::begin(bySlot), std::end(bySlot), nullptr);
    for (auto unit = m_units.rbegin(); unit != m_units.rend(); ++unit)
    {
        const int nSlot = FieldSlotOf(unit->model.Band());
        if (nSlot != NO_SLOT)
            bySlot[nSlot] = &unit->model;
    }
}

void CSimulatedUnits::JournalField()
{
    const CUnitModel::Clock::time_point now = CUnitModel::Clock::now();
    for (std::size_t i = 0; i < m_units.size(); ++i)
    {
        const int nSlot = FieldSlotOf(m_units[i].model.Band());
        char colour[16];
        std::snprintf(colour, sizeof(colour), " colour=#%06X", static_cast<unsigned>(SlotColourOf(nSlot)));
        JournalPose(i, now,
                    CJournal::Field("slot", nSlot) + colour +
                        CJournal::Field("edge", static_cast<int>(FIELD_HALF_SIZE)));
    }
}

// Only with the field on, so other journals keep their shape. The simulated units come first, so
// their numbers are the front's.
void CSimulatedUnits::JournalPose(std::size_t nUnit, CUnitModel::Clock::time_point now, const std::string& extra)
{
    if (m_settings.nField == 0 || !m_journal.IsOpen())
        return;
    const CUnitModel& model = m_units[nUnit].model;
    const ModelPose pose = model.PoseAt(now);
    char text[128];
    std::snprintf(text, sizeof(text), " x=%.3f y=%.3f heading=%.0f speed=%.1f boost=%d stopped=%d", pose.position.x,
                  pose.position.y, pose.dHeading, pose.dSpeed, pose.bBoosted ? 1 : 0, pose.bStopped ? 1 : 0);
    m_journal.Write("model" + CJournal::Field("unit", static_cast<long long>(nUnit)) +
                    CJournal::Field("band", model.Band()) + extra + text);
}
