#include "zantry/radio/Crc8.h"

std::uint8_t CCrc8::Of(const std::uint8_t* data, std::size_t size) const
{
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ m_byPolynomial : crc << 1);
    }
    return crc;
}
