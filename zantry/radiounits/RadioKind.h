#pragma once

#include "zantry/front/UnitKind.h"
#include "zantry/radiounits/RadioProtocol.h"
#include "zantry/serial/FrameWriter.h"
#include "zantry/settings/Settings.h"

#include <functional>
#include <memory>
#include <vector>

// What one RC protocol's kind of unit is made of: the journal's word for it, its handles and model
// name, its units, channel mapping and feed from the settings, and its protocol for each unit.
struct RadioKind
{
    const char* name;
    TxHandle hFirst;
    const char* modelName;
    std::vector<RadioUnitSetting> units;
    ChannelMap map;
    FeedTiming timing;
    std::function<std::unique_ptr<CRadioProtocol>(const RadioUnitSetting&)> protocol;

    static RadioKind Crsf(const ZantrySettings& settings);
    static RadioKind Sbus(const ZantrySettings& settings);
};
