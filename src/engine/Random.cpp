#include "engine/Random.h"

namespace engine {

namespace {

// PCG32 (XSH RR): fixed arithmetic, so draws repeat across compilers and library versions.
constexpr uint64_t _MULTIPLIER = 6364136223846793005ull;
constexpr uint64_t _SHARED_INC = 1442695040888963407ull;

uint32_t _step(uint64_t& state, uint64_t inc) {
  const uint64_t old = state;
  state = old * _MULTIPLIER + inc;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void _seed(uint64_t& state, uint64_t inc, uint64_t seed) {
  state = 0;
  _step(state, inc);
  state += seed;
  _step(state, inc);
}

// Multiply-shift instead of modulo: no bias worth the name and no division.
int _range(uint32_t draw, int low, int high) {
  if (high < low) return low;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  return static_cast<int>(low + static_cast<int64_t>((draw * span) >> 32));
}

struct Shared {
  uint64_t state = 0;
  uint64_t seed = 1;
  Shared() { _seed(state, _SHARED_INC, seed); }
};

Shared& _shared() {
  static Shared shared;
  return shared;
}

}  // namespace

void setRandomSeed(uint64_t seed) {
  _shared().seed = seed;
  _seed(_shared().state, _SHARED_INC, seed);
}

uint64_t randomSeed() { return _shared().seed; }

uint32_t randomInt() { return _step(_shared().state, _SHARED_INC); }

int randomIntRange(int low, int high) {
  if (high < low) return low;
  return _range(randomInt(), low, high);
}

float random01() { return static_cast<float>(randomInt() >> 8) * (1.0f / 16777216.0f); }

float randomMinus1To1() { return random01() * 2.0f - 1.0f; }

// PCG's stream selector: any odd increment gives its own sequence.
RandomStream::RandomStream(uint64_t seed, uint64_t stream) : _inc((stream << 1u) | 1u) {
  _seed(_state, _inc, seed);
}

uint32_t RandomStream::next() { return _step(_state, _inc); }

int RandomStream::range(int low, int high) {
  if (high < low) return low;
  return _range(next(), low, high);
}

}  // namespace engine
