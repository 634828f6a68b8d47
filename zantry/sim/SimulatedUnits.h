#pragma once

#include "zantry/front/Journal.h"
#include "zantry/front/UnitKind.h"
#include "zantry/settings/Settings.h"
#include "zantry/sim/UnitModel.h"

#include <string>
#include <vector>

// The simulated transmitter units: each a model on the field, with the faults the settings inject.
class CSimulatedUnits : public CUnitKind
{
public:
    CSimulatedUnits(const ZantrySettings& settings, CJournal& journal);

    void Enter(Entry entry) override;
    int Open(std::size_t nUnit, bool& bRefused) override;
    void Close(std::size_t nUnit) override;
    int Command(std::size_t nUnit, int nCode) override;
    int Boost(std::size_t nUnit, bool bOn) override;
    InfoWritten Info(std::size_t nUnit) override;
    void Done(Entry entry, std::optional<std::size_t> unit, int nStatus) override;

    // The model the field draws in each slot: its band's first unit's, nullptr for a band with none.
    void FieldModels(const CUnitModel* (&bySlot)[FIELD_SLOTS]) const;
    // With the field on, one "model" line per unit with its slot's colour and start: the field's legend.
    void JournalField();

private:
    struct Unit
    {
        CUnitModel model;
        bool bOpenFails;
        bool bOpenGivesZero;
        bool bInfoFails;
        bool bInfoFailsWithBand;
    };

    void JournalPose(std::size_t nUnit, CUnitModel::Clock::time_point now, const std::string& extra = std::string());

    ZantrySettings m_settings;
    CJournal& m_journal;
    std::vector<Unit> m_units;
    long long m_nCommandCalls;
};
