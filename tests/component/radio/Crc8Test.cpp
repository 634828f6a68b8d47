#include "zantry/radio/Crc8.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Crc8Test, GivesTheCheckValueOfEachPolynomial)
{
    // The catalogue's check value of CRC-8/DVB-S2 is 0xBC; ExpressLRS's GENERIC_CRC8 (src/lib/CRC/crc.cpp)
    // runs either polynomial the same way, which gives 0x20 for 0xBA.
    const char* check = "123456789";
    const auto* data = reinterpret_cast<const std::uint8_t*>(check);
    EXPECT_EQ(0xBC, CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(data, std::strlen(check)));
    EXPECT_EQ(0x20, CCrc8(CCrc8::COMMAND_POLYNOMIAL).Of(data, std::strlen(check)));
    EXPECT_EQ(0x00, CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(data, 0));
}

TEST(Crc8Test, MatchesBothCrcsOfACapturedCommandFrame)
{
    // The speed proposal of betaflight/betaflight src/test/unit/rx_crsf_unittest.cc
    // (buadrateNegotiationFrame): type 32 to C8 from EC, command 0A 70, inner CRC 22, frame CRC 72.
    const std::uint8_t frame[] = {0xC8, 0x0C, 0x32, 0xC8, 0xEC, 0x0A, 0x70, 0x01, 0x00, 0x1E, 0x84, 0x80, 0x22, 0x72};
    EXPECT_EQ(0x22, CCrc8(CCrc8::COMMAND_POLYNOMIAL).Of(frame + 2, 10));
    EXPECT_EQ(0x72, CCrc8(CCrc8::FRAME_POLYNOMIAL).Of(frame + 2, 11));
}

} // namespace
