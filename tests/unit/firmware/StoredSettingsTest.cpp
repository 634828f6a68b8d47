#include "firmware/core/StoredSettings.h"

#include "firmware/core/Protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Record = std::vector<uint8_t>;

DriveSettings Custom()
{
    DriveSettings s = DriveSettings::Defaults();
    s.steering = {1100, 1520, 1900, true};
    s.throttle = {988, 1500, 2012, false};
    s.nNormalPercent = 25;
    s.bIdleHigh = true;
    s.nThrottleChannel = 2;
    return s;
}

bool Same(const DriveSettings& a, const DriveSettings& b)
{
    uint8_t x[CONFIG_PAYLOAD_SIZE], y[CONFIG_PAYLOAD_SIZE];
    a.Encode(x);
    b.Encode(y);
    return std::memcmp(x, y, CONFIG_PAYLOAD_SIZE) == 0;
}

Record Stored(const DriveSettings& settings)
{
    Record record(STORED_SETTINGS_SIZE, 0xFF);
    CStoredSettings::Update(settings, record.data());
    return record;
}

TEST(StoredSettings, ReadBackAndRewrittenOnlyWhenTheyChange)
{
    Record record(STORED_SETTINGS_SIZE, 0xFF);
    EXPECT_TRUE(CStoredSettings::Update(Custom(), record.data())) << "memory never written";
    EXPECT_TRUE(Same(Custom(), CStoredSettings::Read(record.data())));
    const Record kept = record;
    EXPECT_FALSE(CStoredSettings::Update(Custom(), record.data())) << "the same settings again";
    EXPECT_EQ(kept, record);
    DriveSettings other = Custom();
    other.bIdleHigh = false;
    EXPECT_TRUE(CStoredSettings::Update(other, record.data()));
    EXPECT_TRUE(Same(other, CStoredSettings::Read(record.data())));
}

struct SpoiltCase
{
    const char* name;
    void (*spoil)(Record&);
};

const SpoiltCase kSpoilt[] = {
    {"never written", [](Record& r) { r.assign(STORED_SETTINGS_SIZE, 0xFF); }},
    {"cleared", [](Record& r) { r.assign(STORED_SETTINGS_SIZE, 0x00); }},
    {"check value wrong", [](Record& r) { r.back() ^= 0x01; }},
    {"a settings byte changed", [](Record& r) { r[5] ^= 0x40; }},
    {"a write cut short", [](Record& r) { std::fill(r.begin() + 10, r.end(), 0xFF); }},
    {"another layout",
     [](Record& r) {
         r[0] ^= 0x01;
         r.back() = Crc8(r.data(), STORED_SETTINGS_SIZE - 1);
     }},
    {"checked, but settings no radio takes",
     [](Record& r) {
         r[1 + 14] = 200; // boost %
         r.back() = Crc8(r.data(), STORED_SETTINGS_SIZE - 1);
     }},
};

TEST(StoredSettings, ASpoiltRecordReadsAsTheDefaults)
{
    for (const SpoiltCase& c : kSpoilt)
    {
        SCOPED_TRACE(c.name);
        Record record = Stored(Custom());
        c.spoil(record);
        EXPECT_TRUE(Same(DriveSettings::Defaults(), CStoredSettings::Read(record.data())));
    }
}

} // namespace
