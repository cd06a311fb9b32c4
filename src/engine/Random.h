#pragma once
// The engine's one seeded random source (particles, the game's draws), so that runs repeat.

#include <cstdint>

namespace engine {

void setRandomSeed(uint64_t seed);
uint32_t randomInt();                   // uniform over 32 bits
int randomIntRange(int low, int high);  // uniform, both ends included
float random01();                       // [0, 1)
float randomMinus1To1();                // [-1, 1)

}  // namespace engine
