#pragma once

#include "zantry/radio/CrsfReplyParser.h"
#include "zantry/radiounits/RadioProtocol.h"

#include <cstdint>

// CRSF to a module (ExpressLRS, Crossfire) or a radio's CRSF input: 8N1 at the set speed, a
// channels frame a period. A module transmits only once it has a model: the model select goes out
// at the open and again each second until link statistics come back, since ExpressLRS changes its
// line speed while it looks for good frames and may miss the first. What the module sends back is
// read before each frame (our own frames among it on a single-wire pin), and its link statistics
// are journalled at most once a second; nothing of it is needed for driving.
class CCrsfProtocol final : public CRadioProtocol
{
public:
    static constexpr std::chrono::milliseconds MODEL_SELECT_EVERY{1000};
    static constexpr std::chrono::milliseconds LINK_JOURNAL_EVERY{1000};

    CCrsfProtocol(unsigned nBaud, std::uint8_t byModelId);

    LineSettings Line() const override;
    std::size_t Frame(const ChannelWidths& widths, std::uint8_t* bytes) const override;
    void Opened() override;
    bool Tend(CSerialPort& port, Clock::time_point now, const Events& events) override;

private:
    bool Read(CSerialPort& port);

    unsigned m_nBaud;
    std::uint8_t m_byModelId;
    CCrsfReplyParser m_replies;
    bool m_bLinked = false; // link statistics came since the open
    bool m_bSelectDue = true;
    Clock::time_point m_nextSelect;
    Clock::time_point m_nextLinkJournal;
};
