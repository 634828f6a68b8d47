#pragma once

// Band index: the set's slots, the band list's rows and the tick's order all use it.
enum Band
{
    BAND_27MHZ = 0,
    BAND_35MHZ = 1,
    BAND_45MHZ = 2,
    BAND_57MHZ = 3
};

const int BAND_COUNT = 4;
