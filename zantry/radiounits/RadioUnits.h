#pragma once

#include "zantry/front/Journal.h"
#include "zantry/front/UnitKind.h"
#include "zantry/radiounits/RadioKind.h"
#include "zantry/radiounits/RadioLink.h"

#include <memory>
#include <vector>

// The units of one RC protocol (CRSF, SBUS) on serial ports: a module or a radio's input on each,
// fed by its link's writer from the open on. An open only opens the port, so it waits for nothing;
// the serial numbers are the front's, by the units' order.
class CRadioUnits : public CUnitKind
{
public:
    CRadioUnits(const RadioKind& kind, CJournal& journal);

    int Open(std::size_t nUnit, bool& bRefused) override;
    void Close(std::size_t nUnit) override;
    int Command(std::size_t nUnit, int nCode) override;
    int Boost(std::size_t nUnit, bool bOn) override;

private:
    std::vector<std::unique_ptr<CRadioLink>> m_links;
};
