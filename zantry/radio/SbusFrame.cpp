#include "zantry/radio/SbusFrame.h"

#include "zantry/radio/ChannelPacking.h"

namespace {

constexpr std::size_t FLAGS_INDEX = 23;
// The least magnitude m with trunc(m * 5 / 8) == |offset| is ceil(|offset| * 8 / 5).
constexpr unsigned ROUND_UP = 4;

} // namespace

std::uint16_t CSbusFrame::Value(std::uint16_t widthUs)
{
    return ChannelValue(widthUs, ROUND_UP);
}

CSbusFrame::CSbusFrame(const ChannelWidths& widths) : m_abyBytes()
{
    m_abyBytes[0] = START;
    PackWidths(widths, ROUND_UP, m_abyBytes + 1);
    m_abyBytes[FLAGS_INDEX] = 0;
    m_abyBytes[SIZE - 1] = END;
}
