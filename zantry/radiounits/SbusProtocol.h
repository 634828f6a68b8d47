#pragma once

#include "zantry/radiounits/RadioProtocol.h"

// SBUS: 100000 baud 8E2 (a USB serial adapter's line, not inverted: the radio's trainer input or
// an inverter does that), one 25-byte frame a period, nothing read back.
class CSbusProtocol final : public CRadioProtocol
{
public:
    static constexpr unsigned BAUD = 100000;

    LineSettings Line() const override;
    std::size_t Frame(const ChannelWidths& widths, std::uint8_t* bytes) const override;
};
