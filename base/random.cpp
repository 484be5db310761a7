/*
 * Seeds the engine from the clock, folding its high 32 bits into the low.
 */
#include "base/random.h"

#include <chrono>

void RandomGenerator::seedFromClock()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<uint32_t>(now ^ (now >> 32)));
}
