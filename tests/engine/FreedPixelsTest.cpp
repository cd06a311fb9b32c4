#include "engine/FreedPixels.h"

#include <gtest/gtest.h>

#include "engine/Texture.h"

using namespace engine;

namespace {

constexpr size_t MB = size_t{1} << 20;

class FreedPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override { FreedPixels::releaseAll(); }
  void TearDown() override {
    FreedPixels::setByteCap(FreedPixels::BYTE_CAP);
    FreedPixels::releaseAll();
  }
};

// A large picture's pixels outlive their texture until frames have time to give their pages back; a
// small one's are freed at once.
TEST_F(FreedPixelsTest, ALargeTexturesPixelsAreHeldUntilTheirPagesAreGivenBack) {
  Texture::create(256, 256).reset();  // 256 KB
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);

  auto large = Texture::create(1024, 512);
  std::fill_n(large->data(), 1024 * 512, 0xff112233u);
  large.reset();
  EXPECT_EQ(FreedPixels::heldBytes(), 2 * MB);
  // The whole pages within the buffer, all still in memory.
  EXPECT_LE(FreedPixels::residentBytes(), 2 * MB);
  EXPECT_GE(FreedPixels::residentBytes(), 2 * MB - 8192);

  FreedPixels::releaseFor(0);
  EXPECT_EQ(FreedPixels::heldBytes(), 2 * MB);
  FreedPixels::releaseFor(10'000'000);  // given back and freed long before that
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);
  EXPECT_EQ(FreedPixels::residentBytes(), 0u);
}

// Frames that never leave time hold no more than the cap: the oldest goes at once.
TEST_F(FreedPixelsTest, PastTheCapTheOldestBuffersAreFreedAtOnce) {
  FreedPixels::setByteCap(5 * MB);
  for (int i = 0; i < 3; ++i) Texture::create(1024, 512).reset();
  EXPECT_EQ(FreedPixels::heldBytes(), 4 * MB);
  FreedPixels::setByteCap(2 * MB);
  EXPECT_EQ(FreedPixels::heldBytes(), 2 * MB);
  FreedPixels::releaseAll();
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);
}

}  // namespace
