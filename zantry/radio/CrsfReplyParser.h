#pragma once

#include "zantry/radio/CrsfFrame.h"

#include <cstddef>
#include <cstdint>

// What a module says of its link in a link statistics frame (0x14). Uplink is our side's radio to
// the model's receiver, as the receiver reports it.
struct CrsfLinkStatistics
{
    int uplinkRssiDbm;     // of the receiver's active antenna
    int uplinkLinkQuality; // percent of packets received
    int uplinkSnrDb;
    int downlinkRssiDbm;
    int downlinkLinkQuality;
};

// Finds the link statistics in what a module sends back on the line. Frames start 0xC8 or 0xEA (an
// ExpressLRS module answers under the radio's address); every other type, our own frames read back
// on a single-wire pin among them, is skipped. A length outside 2..62 or a bad CRC drops only the
// start byte, so a frame behind garbage is still found; no more than one frame is ever held.
class CCrsfReplyParser
{
public:
    static constexpr std::size_t LINK_STATISTICS_SIZE = 10;

    CCrsfReplyParser();

    void Push(const std::uint8_t* data, std::size_t size);
    // The latest link statistics since the last call, if any came.
    bool TakeLinkStatistics(CrsfLinkStatistics& statistics);

private:
    void Push(std::uint8_t byte);
    void Accept(const std::uint8_t* type, std::size_t payloadSize);
    void Drop(std::size_t count);

    std::uint8_t m_abyBuffer[CCrsfFrame::MAX_SIZE];
    std::size_t m_nSize;
    CrsfLinkStatistics m_latest;
    bool m_bFresh;
};
