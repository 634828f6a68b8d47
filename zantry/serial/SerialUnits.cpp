#include "SerialUnits.h"

#include "zantry/front/ZantryStatus.h"

namespace {

// Apart from the other kinds' handles.
const TxHandle FIRST_HANDLE = 0x40000001;
// The close's neutral frame gets this long to go out before the program goes on (and may exit).
const unsigned CLOSE_WAIT_MS = 200;

// The band each unit reports is the one its setting gives.
std::vector<std::uint8_t> BandsOf(const std::vector<SerialUnitSetting>& units)
{
    std::vector<std::uint8_t> bands;
    for (const SerialUnitSetting& unit : units)
        bands.push_back(unit.byBand);
    return bands;
}

} // namespace

CSerialUnits::CSerialUnits(const ZantrySettings& settings, CJournal& journal)
    : CUnitKind(BandsOf(settings.serialUnits), FIRST_HANDLE, "Serial TX-"), m_settings(settings)
{
    const FeedTiming timing{static_cast<unsigned>(settings.nSerialHoldMs),
                            static_cast<unsigned>(settings.nSerialFeedHz)};
    for (const SerialUnitSetting& setting : settings.serialUnits)
        m_units.push_back(Unit{std::unique_ptr<CSerialLink>(new CSerialLink(setting.port, timing, journal)), 0});
}

// A unit whose port or board fails is refused, as an unplugged simulated unit is.
int CSerialUnits::Open(std::size_t nUnit, bool& bRefused)
{
    Unit& unit = m_units[nUnit];
    const CSerialLink::Result result = unit.pLink->Connect(
        m_settings.serialDrive, static_cast<unsigned>(m_settings.nSerialGreetMs), unit.nSerialNumber);
    bRefused = result != CSerialLink::CONNECTED;
    if (result == CSerialLink::PORT_FAILED)
        return ZANTRY_PORT_FAILED;
    return bRefused ? ZANTRY_NO_ANSWER : ZANTRY_OK;
}

// The port stays open, so the board is not reset at the next open.
void CSerialUnits::Close(std::size_t nUnit)
{
    m_units[nUnit].pLink->Neutral(CLOSE_WAIT_MS);
}

int CSerialUnits::Command(std::size_t nUnit, int nCode)
{
    return m_units[nUnit].pLink->Command(static_cast<std::uint8_t>(nCode)) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}

int CSerialUnits::Boost(std::size_t nUnit, bool bOn)
{
    return m_units[nUnit].pLink->Boost(bOn) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}

std::optional<std::uint32_t> CSerialUnits::SerialNumber(std::size_t nUnit) const
{
    return m_units[nUnit].nSerialNumber;
}
