// The random generator of the formula language's rnd, seeded once at start-up.
#pragma once

#include <cstdint>
#include <random>

std::mt19937_64& RandomGenerator();
void SeedRandomGenerator(std::uint64_t seed);
// Seeds from a time source.
void Randomize();
