/*
 * Holds one process-wide 64-bit Mersenne Twister, default-seeded until SeedRandomGenerator, or
 * Randomize with a steady-clock count, reseeds it.
 */
#include "core/value_random.h"

#include <chrono>

std::mt19937_64& RandomGenerator() {
    static std::mt19937_64 generator;
    return generator;
}

void SeedRandomGenerator(std::uint64_t seed) {
    RandomGenerator().seed(seed);
}

void Randomize() {
    SeedRandomGenerator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
