#include "RadioKind.h"

#include "zantry/radiounits/CrsfProtocol.h"
#include "zantry/radiounits/SbusProtocol.h"

namespace {

// After the close, neutral goes on this long (a few frames), so a receiver that misses one still
// sees the model stop before the line falls silent.
const unsigned CLOSE_TAIL_MS = 100;

} // namespace

RadioKind RadioKind::Crsf(const ZantrySettings& settings)
{
    const unsigned nBaud = static_cast<unsigned>(settings.nCrsfBaud);
    return RadioKind{"crsf",
                     0x50000001,
                     "CRSF TX-",
                     settings.crsfUnits,
                     settings.crsfMap,
                     FeedTiming{static_cast<unsigned>(settings.nCrsfHoldMs),
                                static_cast<unsigned>(settings.nCrsfFeedHz), CLOSE_TAIL_MS},
                     [nBaud](const RadioUnitSetting& unit) {
                         return std::unique_ptr<CRadioProtocol>(new CCrsfProtocol(nBaud, unit.byModelId));
                     }};
}

RadioKind RadioKind::Sbus(const ZantrySettings& settings)
{
    return RadioKind{"sbus",
                     0x60000001,
                     "SBUS TX-",
                     settings.sbusUnits,
                     settings.sbusMap,
                     FeedTiming{static_cast<unsigned>(settings.nSbusHoldMs),
                                static_cast<unsigned>(settings.nSbusFeedHz), CLOSE_TAIL_MS},
                     [](const RadioUnitSetting&) { return std::unique_ptr<CRadioProtocol>(new CSbusProtocol); }};
}
