#pragma once

#include <cstddef>
#include <cstdint>

// The field the simulated models drive on: a square with the origin in the middle, x to the right
// and y up, in metres. Each of the four bands has a slot: a start point and a colour.

const double FIELD_HALF_SIZE = 10.0;
const std::size_t FIELD_SLOTS = 4;
const std::uint8_t FIELD_BANDS[FIELD_SLOTS] = {27, 35, 45, 57};
const int NO_SLOT = -1;

struct FieldPoint
{
    double x;
    double y;
};

// The slot of a band byte, or NO_SLOT for one of no band on the field.
int FieldSlotOf(std::uint8_t byBand);
// Side by side near the bottom edge, so four models driven alike draw four tracks apart.
FieldPoint StartPointOf(int nSlot);
// As 0xRRGGBB.
std::uint32_t SlotColourOf(int nSlot);
