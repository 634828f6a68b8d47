#include "zantry/radio/CrsfFrame.h"

#include "zantry/radio/ChannelPacking.h"
#include "zantry/radio/Crc8.h"

#include <cstring>

namespace {

constexpr std::uint8_t COMMAND_CROSSFIRE = 0x10;
constexpr std::uint8_t COMMAND_MODEL_SELECT = 0x05;

constexpr unsigned ROUND_TO_NEAREST = 2;

} // namespace

std::uint16_t CCrsfFrame::Ticks(std::uint16_t widthUs)
{
    return ChannelValue(widthUs, ROUND_TO_NEAREST);
}

CCrsfFrame CCrsfFrame::Channels(const ChannelWidths& widths)
{
    std::uint8_t payload[PACKED_CHANNELS_SIZE];
    PackWidths(widths, ROUND_TO_NEAREST, payload);
    return CCrsfFrame(TYPE_CHANNELS, payload, sizeof payload);
}

CCrsfFrame CCrsfFrame::ModelSelect(std::uint8_t modelId)
{
    // The inner CRC covers the frame's type as well as the command.
    const std::uint8_t command[] = {TYPE_COMMAND,      ADDRESS_MODULE,       ADDRESS_RADIO,
                                    COMMAND_CROSSFIRE, COMMAND_MODEL_SELECT, modelId};
    std::uint8_t payload[sizeof command];
    std::memcpy(payload, command + 1, sizeof command - 1);
    payload[sizeof command - 1] = CCrc8(CCrc8::COMMAND_POLYNOMIAL).Of(command, sizeof command);
    return CCrsfFrame(TYPE_COMMAND, payload, sizeof payload);
}

CCrsfFrame::CCrsfFrame(std::uint8_t type, const std::uint8_t* payload, std::size_t size)
    : m_abyBytes(), m_nSize(size + 4)
{
    m_abyBytes[0] = SYNC;
    m_abyBytes[1] = static_cast<std::uint8_t>(size + 2);
    m_abyBytes[2] = type;
    std::memcpy(m_abyBytes + 3, payload, size);
    m_abyBytes[3 + size] = CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(m_abyBytes + 2, size + 1);
}
