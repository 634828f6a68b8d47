#pragma once

#include <cstddef>
#include <cstdint>

// CRC-8 as CRSF computes it: most significant bit first, starting from 0, nothing reflected or
// inverted. The frame's CRC uses polynomial 0xD5 (CRC-8/DVB-S2), a command's inner CRC 0xBA.
class CCrc8
{
public:
    static constexpr std::uint8_t FRAME_POLYNOMIAL = 0xD5;
    static constexpr std::uint8_t COMMAND_POLYNOMIAL = 0xBA;

    explicit CCrc8(std::uint8_t polynomial) : m_byPolynomial(polynomial) {}

    std::uint8_t Of(const std::uint8_t* data, std::size_t size) const;

private:
    std::uint8_t m_byPolynomial;
};
