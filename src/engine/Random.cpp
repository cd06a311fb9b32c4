#include "engine/Random.h"

namespace engine {

namespace {
// PCG32 (XSH RR): fixed arithmetic, so draws repeat across compilers and library versions.
struct Pcg32 {
  uint64_t state = 0;
  uint64_t inc = 1442695040888963407ull;
  void seed(uint64_t s) {
    state = 0;
    next();
    state += s;
    next();
  }
  uint32_t next() {
    uint64_t old = state;
    state = old * 6364136223846793005ull + inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32& _generator() {
  static Pcg32 g = [] {
    Pcg32 p;
    p.seed(1);
    return p;
  }();
  return g;
}
}  // namespace

void setRandomSeed(uint64_t seed) { _generator().seed(seed); }

uint32_t randomInt() { return _generator().next(); }

int randomIntRange(int low, int high) {
  if (high < low) return low;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  // Multiply-shift instead of modulo: no bias worth the name and no division.
  return static_cast<int>(low + static_cast<int64_t>((randomInt() * span) >> 32));
}

float random01() { return static_cast<float>(randomInt() >> 8) * (1.0f / 16777216.0f); }

float randomMinus1To1() { return random01() * 2.0f - 1.0f; }

}  // namespace engine
