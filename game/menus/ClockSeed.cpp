/*
 * Turns a wall-clock time into a 32-bit seed.
 */
#include "game/menus/ClockSeed.h"

#include <cmath>

#include "engine/scene/Director.h"

uint32_t ClockSeed::now() {
    return of(engine::Director::getInstance()->getWallClockTime());
}

uint32_t ClockSeed::of(double secondsSinceEpoch) {
    // The negated test also turns NaN away; from 2^64 up the cast to uint64_t would be undefined.
    if (!(secondsSinceEpoch >= 0.0) || secondsSinceEpoch >= 18446744073709551616.0) return 0;
    const double whole = std::floor(secondsSinceEpoch);
    const auto seconds = static_cast<uint32_t>(static_cast<uint64_t>(whole));
    const auto micros = static_cast<uint32_t>((secondsSinceEpoch - whole) * 1e6);
    return seconds * micros;
}
