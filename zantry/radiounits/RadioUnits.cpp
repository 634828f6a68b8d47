#include "RadioUnits.h"

#include "zantry/front/ZantryStatus.h"

namespace {

// The close's neutral tail gets this long to go out before the program goes on (and may exit).
const unsigned CLOSE_WAIT_MS = 300;

std::vector<std::uint8_t> BandsOf(const std::vector<RadioUnitSetting>& units)
{
    std::vector<std::uint8_t> bands;
    for (const RadioUnitSetting& unit : units)
        bands.push_back(unit.byBand);
    return bands;
}

} // namespace

CRadioUnits::CRadioUnits(const RadioKind& kind, CJournal& journal)
    : CUnitKind(BandsOf(kind.units), kind.hFirst, kind.modelName)
{
    for (const RadioUnitSetting& unit : kind.units)
        m_links.emplace_back(new CRadioLink(kind.name, unit.port, kind.protocol(unit), kind.map, kind.timing, journal));
}

// A port that is missing, busy or refuses the line is refused, as an unplugged simulated unit is.
int CRadioUnits::Open(std::size_t nUnit, bool& bRefused)
{
    bRefused = !m_links[nUnit]->Connect();
    return bRefused ? ZANTRY_PORT_FAILED : ZANTRY_OK;
}

void CRadioUnits::Close(std::size_t nUnit)
{
    m_links[nUnit]->Neutral(CLOSE_WAIT_MS);
}

int CRadioUnits::Command(std::size_t nUnit, int nCode)
{
    return m_links[nUnit]->Command(static_cast<std::uint8_t>(nCode)) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}

int CRadioUnits::Boost(std::size_t nUnit, bool bOn)
{
    return m_links[nUnit]->Boost(bOn) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}
