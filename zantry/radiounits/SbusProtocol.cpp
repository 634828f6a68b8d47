#include "SbusProtocol.h"

#include "zantry/radio/SbusFrame.h"

#include <cstring>

LineSettings CSbusProtocol::Line() const
{
    return LineSettings{BAUD, LineSettings::EVEN_PARITY, 2};
}

std::size_t CSbusProtocol::Frame(const ChannelWidths& widths, std::uint8_t* bytes) const
{
    const CSbusFrame frame(widths);
    std::memcpy(bytes, frame.Bytes(), CSbusFrame::SIZE);
    return CSbusFrame::SIZE;
}
