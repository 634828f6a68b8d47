#include "FieldLayout.h"

namespace {

const std::uint32_t SLOT_COLOURS[FIELD_SLOTS] = {0xD62728, 0x2CA02C, 0x1F77B4, 0xFF7F0E};
const std::uint32_t NO_SLOT_COLOUR = 0x7F7F7F;
const double SLOT_SPACING = 4.0;
const double START_Y = -8.0;

} // namespace

int FieldSlotOf(std::uint8_t byBand)
{
    for (std::size_t i = 0; i < FIELD_SLOTS; ++i)
    {
        if (FIELD_BANDS[i] == byBand)
            return static_cast<int>(i);
    }
    return NO_SLOT;
}

FieldPoint StartPointOf(int nSlot)
{
    if (nSlot == NO_SLOT)
        return FieldPoint{0.0, START_Y};
    return FieldPoint{(nSlot - (FIELD_SLOTS - 1) / 2.0) * SLOT_SPACING, START_Y};
}

std::uint32_t SlotColourOf(int nSlot)
{
    return nSlot == NO_SLOT ? NO_SLOT_COLOUR : SLOT_COLOURS[nSlot];
}
