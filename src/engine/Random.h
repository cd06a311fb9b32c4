#pragma once
// The engine's one seeded random source (particles, the game's draws), so that runs repeat, and
// streams of their own for draws that must not shift the others.

#include <cstdint>

namespace engine {

void setRandomSeed(uint64_t seed);
uint64_t randomSeed();                  // the seed last set (1 before any)
uint32_t randomInt();                   // uniform over 32 bits
int randomIntRange(int low, int high);  // uniform, both ends included
float random01();                       // [0, 1)
float randomMinus1To1();                // [-1, 1)

// A generator of its own: the same seed with another stream number gives an independent sequence,
// and drawing from it leaves the shared source untouched.
class RandomStream {
 public:
  RandomStream(uint64_t seed, uint64_t stream);
  uint32_t next();
  int range(int low, int high);  // uniform, both ends included

 private:
  uint64_t _state = 0;
  uint64_t _inc = 1;
};

}  // namespace engine
