#include "firmware/core/Protocol.h"

uint8_t Crc8(const uint8_t* data, uint8_t size)
{
    // Polynomial 0x07, initial 0: small enough to compute bit by bit on the board.
    uint8_t crc = 0;
    for (uint8_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (uint8_t bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x07) : static_cast<uint8_t>(crc << 1);
    }
    return crc;
}

uint8_t EncodeFrame(uint8_t type, uint8_t seq, const uint8_t* payload, uint8_t size, uint8_t* out)
{
    out[0] = FRAME_SYNC;
    out[1] = type;
    out[2] = seq;
    out[3] = size;
    for (uint8_t i = 0; i < size; ++i)
        out[4 + i] = payload[i];
    out[4 + size] = Crc8(out + 1, static_cast<uint8_t>(3 + size));
    return static_cast<uint8_t>(FRAME_OVERHEAD + size);
}
