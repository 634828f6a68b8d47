#pragma once

#include "zantry/front/Journal.h"
#include "zantry/front/UnitKind.h"
#include "zantry/serial/SerialLink.h"
#include "zantry/settings/Settings.h"

#include <cstdint>
#include <memory>
#include <vector>

// The units on serial ports, each a board of our own that the port's link greets, sets up and
// leaves frames for.
class CSerialUnits : public CUnitKind
{
public:
    CSerialUnits(const ZantrySettings& settings, CJournal& journal);

    int Open(std::size_t nUnit, bool& bRefused) override;
    void Close(std::size_t nUnit) override;
    int Command(std::size_t nUnit, int nCode) override;
    int Boost(std::size_t nUnit, bool bOn) override;
    std::optional<std::uint32_t> SerialNumber(std::size_t nUnit) const override;

private:
    struct Unit
    {
        std::unique_ptr<CSerialLink> pLink;
        std::uint32_t nSerialNumber; // the board's, from its greeting
    };

    ZantrySettings m_settings;
    std::vector<Unit> m_units;
};
