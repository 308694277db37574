#pragma once
// ClockSeed: the seed the menus draw their small surprises from (the signboard's lights, the
// professor's blinks): the wall-clock seconds times the microseconds of the current second,
// multiplied as unsigned 32-bit integers, so the product wraps instead of overflowing. The clock
// is the director's wall clock, so a headless run with a fixed --clock repeats exactly.
#include <cstdint>

class ClockSeed {
public:
    static uint32_t now();
    static uint32_t of(double secondsSinceEpoch);
};
