#pragma once

#include "zantry/front/Journal.h"
#include "zantry/front/UnitKind.h"
#include "zantry/serial/SerialLink.h"
#include "zantry/settings/Settings.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The units on serial ports, each a board of our own that the port's link greets, sets up and
// feeds. The boards are greeted all at once, each on a thread of its own, when an open is to reach
// one that has not been greeted: a rescan with silent ports waits one greeting time in all, and no
// lock is held while it waits. The serial numbers are the front's, by the units' order.
class CSerialUnits : public CUnitKind
{
public:
    CSerialUnits(const ZantrySettings& settings, CJournal& journal);
    ~CSerialUnits() override;

    void Prepare(std::size_t nUnit) override;
    int Open(std::size_t nUnit, bool& bRefused) override;
    void Close(std::size_t nUnit) override;
    int Command(std::size_t nUnit, int nCode) override;
    int Boost(std::size_t nUnit, bool bOn) override;

private:
    enum Greeting
    {
        NOT_GREETED, // or its greeting's result already taken by an open
        GREETING,
        GREETED
    };

    struct Unit
    {
        std::unique_ptr<CSerialLink> pLink;
        // Under m_greetLock.
        Greeting greeting = NOT_GREETED;
        CSerialLink::Result result = CSerialLink::NO_ANSWER;
        bool bHeld = false;
        std::thread greeter;
    };

    void Greet(std::size_t nUnit);

    std::vector<Unit> m_units;
    std::mutex m_greetLock; // guards the units' greetings; held only for moments
    std::condition_variable m_greeted;
};
