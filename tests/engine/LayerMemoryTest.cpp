#include "engine/LayerMemory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>

using namespace engine;

namespace {

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Writes every pixel, returning the page faults it took.
long fill(uint32_t* pixels, size_t count, uint32_t value) {
  const long before = minorFaults();
  std::fill_n(pixels, count, value);
  return minorFaults() - before;
}

}  // namespace

// Pages written ahead are the front of the next buffers: a buffer cut from them faults (almost) none of
// its pages in; one larger than what is left takes it all, grown; each buffer keeps its own pixels.
TEST(LayerMemory, BuffersAreCutFromPagesWrittenAheadAndFaultNoneOfThemIn) {
  constexpr size_t RESERVE = 4u << 20, SLICE = 256u << 10;
  LayerMemory memory;
  int slices = 1;
  while (memory.warm(RESERVE, SLICE)) ++slices;
  EXPECT_EQ(slices, static_cast<int>(RESERVE / SLICE));
  EXPECT_EQ(memory.reservedBytes(), RESERVE);
  EXPECT_EQ(memory.warmedBytes(), RESERVE);

  size_t capacity = 0;
  constexpr size_t SMALL = 250'000;  // 1 MB: 245 pages
  auto a = memory.take(SMALL, capacity);
  ASSERT_TRUE(a);
  EXPECT_GE(capacity, SMALL);
  EXPECT_LT(capacity, SMALL + 1024);
  EXPECT_EQ(memory.reservedBytes(), RESERVE - capacity * 4);
  EXPECT_LT(fill(a.get(), capacity, 0xa5a5a5a5u), 245 / 4) << "its pages were written ahead";

  // A quarter of it was taken; a buffer of the whole reserve's size takes the rest, grown.
  size_t bigCapacity = 0;
  auto b = memory.take(RESERVE / 4, bigCapacity);
  ASSERT_TRUE(b);
  EXPECT_EQ(bigCapacity, RESERVE / 4);
  EXPECT_EQ(memory.reservedBytes(), 0u);
  EXPECT_LT(fill(b.get(), bigCapacity, 0x5a5a5a5au), 1024 / 2) << "three quarters of its pages were written ahead";
  EXPECT_TRUE(std::all_of(a.get(), a.get() + capacity, [](uint32_t p) { return p == 0xa5a5a5a5u; }));

  // With nothing ready, buffers come fresh; a smaller reserve gives the rest back.
  auto c = memory.take(SMALL, capacity);
  fill(c.get(), capacity, 1);
  memory.warm(RESERVE, SLICE);
  EXPECT_EQ(memory.reservedBytes(), RESERVE);
  EXPECT_EQ(memory.warmedBytes(), SLICE);
  memory.warm(SLICE / 2, SLICE);
  EXPECT_EQ(memory.reservedBytes(), SLICE / 2);
  EXPECT_EQ(memory.warmedBytes(), SLICE / 2);
  EXPECT_FALSE(memory.warm(0, SLICE));
  EXPECT_EQ(memory.reservedBytes(), 0u);
}
