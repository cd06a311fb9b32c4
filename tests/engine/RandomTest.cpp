/*
 * Checks the seeded random source that the engine shares, and RandomStream, whose draws are
 * independent of it. The shared source is global state, so each test seeds it first; otherwise
 * earlier draws would shift the results.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Random.h"

namespace engine::testing {
namespace {

TEST(Random, TheSameSeedGivesTheSameDraws) {
  setRandomSeed(7);
  std::vector<uint32_t> first;
  for (int i = 0; i < 5; ++i) first.push_back(randomInt());
  setRandomSeed(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(randomInt(), first[i]);
  setRandomSeed(8);
  EXPECT_NE(randomInt(), first[0]);
}

TEST(Random, RangesStayInsideAndReachBothEnds) {
  setRandomSeed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = randomIntRange(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    seen.insert(v);
    float f = random01();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    float g = randomMinus1To1();
    ASSERT_GE(g, -1.0f);
    ASSERT_LT(g, 1.0f);
  }
  // The values -2 to 3, both ends included, make six. With the seed fixed, the 2000 draws either
  // find them on every run or on none.
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(randomIntRange(4, 4), 4);
}

TEST(Random, AStreamOfItsOwnRepeatsAndLeavesTheSharedSourceAlone) {
  setRandomSeed(7);
  const uint32_t sharedFirst = randomInt();
  setRandomSeed(7);
  // Seed and second argument together fix the sequence, so gate and again must agree while other
  // differs.
  RandomStream gate(randomSeed(), 2), again(7, 2), other(7, 3);
  EXPECT_EQ(randomSeed(), 7u);
  std::vector<uint32_t> draws;
  for (int i = 0; i < 5; ++i) {
    draws.push_back(gate.next());
    EXPECT_EQ(again.next(), draws.back());
  }
  EXPECT_NE(other.next(), draws[0]);
  EXPECT_EQ(randomInt(), sharedFirst);  // five draws of the stream shifted nothing
  for (int i = 0; i < 500; ++i) {
    const int digit = gate.range(0, 9);
    ASSERT_GE(digit, 0);
    ASSERT_LE(digit, 9);
  }
}

}  // namespace
}  // namespace engine::testing
