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
    : CUnitKind(BandsOf(settings.serialUnits), FIRST_HANDLE, "Serial TX-"), m_units(settings.serialUnits.size())
{
    for (std::size_t i = 0; i < m_units.size(); ++i)
        m_units[i].pLink.reset(new CSerialLink(settings.serialUnits[i].port, settings, journal));
}

CSerialUnits::~CSerialUnits()
{
    for (Unit& unit : m_units)
    {
        if (unit.greeter.joinable())
            unit.greeter.join();
    }
}

// Every free unit not yet greeted is greeted now, so the opens that follow find theirs done.
void CSerialUnits::Prepare(std::size_t nUnit)
{
    std::vector<std::thread> finished;
    std::unique_lock<std::mutex> guard(m_greetLock);
    if (m_units[nUnit].greeting == NOT_GREETED)
    {
        for (std::size_t i = 0; i < m_units.size(); ++i)
        {
            Unit& unit = m_units[i];
            if (unit.bHeld || unit.greeting != NOT_GREETED)
                continue;
            finished.push_back(std::move(unit.greeter));
            unit.greeting = GREETING;
            unit.greeter = std::thread(&CSerialUnits::Greet, this, i);
        }
    }
    m_greeted.wait(guard, [&] { return m_units[nUnit].greeting != GREETING; });
    guard.unlock();
    for (std::thread& thread : finished)
    {
        if (thread.joinable())
            thread.join();
    }
}

void CSerialUnits::Greet(std::size_t nUnit)
{
    const CSerialLink::Result result = m_units[nUnit].pLink->Connect();
    {
        std::lock_guard<std::mutex> guard(m_greetLock);
        m_units[nUnit].result = result;
        m_units[nUnit].greeting = GREETED;
    }
    m_greeted.notify_all();
}

// A unit whose port or board fails is refused, as an unplugged simulated unit is; so is one whose
// greeting is not done (an open that came with no Prepare, from another thread at the same time).
int CSerialUnits::Open(std::size_t nUnit, bool& bRefused)
{
    std::lock_guard<std::mutex> guard(m_greetLock);
    Unit& unit = m_units[nUnit];
    const CSerialLink::Result result = unit.greeting == GREETED ? unit.result : CSerialLink::NO_ANSWER;
    if (unit.greeting == GREETED)
        unit.greeting = NOT_GREETED;
    unit.bHeld = result == CSerialLink::CONNECTED;
    bRefused = !unit.bHeld;
    if (result == CSerialLink::PORT_FAILED)
        return ZANTRY_PORT_FAILED;
    return bRefused ? ZANTRY_NO_ANSWER : ZANTRY_OK;
}

// The port stays open, so the board is not reset at the next open.
void CSerialUnits::Close(std::size_t nUnit)
{
    m_units[nUnit].pLink->Neutral(CLOSE_WAIT_MS);
    std::lock_guard<std::mutex> guard(m_greetLock);
    m_units[nUnit].bHeld = false;
}

int CSerialUnits::Command(std::size_t nUnit, int nCode)
{
    return m_units[nUnit].pLink->Command(static_cast<std::uint8_t>(nCode)) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}

int CSerialUnits::Boost(std::size_t nUnit, bool bOn)
{
    return m_units[nUnit].pLink->Boost(bOn) ? ZANTRY_OK : ZANTRY_UNIT_LOST;
}
