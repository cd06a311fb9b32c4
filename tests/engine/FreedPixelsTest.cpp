#include "engine/FreedPixels.h"

#include <gtest/gtest.h>

#include "engine/Texture.h"

#if defined(__SANITIZE_ADDRESS__)
#define HELD_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HELD_POISONED 1
#endif
#endif
#ifdef HELD_POISONED
#include <sanitizer/asan_interface.h>
#endif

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

// A large picture's pixels outlive their texture: frames with time give their pages back, and the emptied
// buffer is freed when asked. A small picture's pixels are freed at once.
TEST_F(FreedPixelsTest, ALargeTexturesPagesAreGivenBackLaterAndItsBufferFreedWhenAsked) {
  Texture::create(256, 256).reset();  // 256 KB
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);

  auto large = Texture::create(1024, 512);
  std::fill_n(large->data(), 1024 * 512, 0xff112233u);
  large.reset();
  Texture::create(1024, 512).reset();
  EXPECT_EQ(FreedPixels::heldBytes(), 4 * MB);
  // The whole pages within the buffers, all still in memory.
  EXPECT_LE(FreedPixels::residentBytes(), 4 * MB);
  EXPECT_GE(FreedPixels::residentBytes(), 4 * MB - 2 * 8192);

  FreedPixels::releaseFor(0);
  EXPECT_GE(FreedPixels::residentBytes(), 4 * MB - 2 * 8192);
  FreedPixels::releaseFor(10'000'000);  // all given back long before that
  EXPECT_EQ(FreedPixels::residentBytes(), 0u);
  EXPECT_EQ(FreedPixels::heldBytes(), 4 * MB) << "emptied, kept for the trim";
  FreedPixels::releaseAll();
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);
}

// Frames that never leave time hold no more pages than the cap: the oldest buffer goes at once. Emptied
// buffers are address space only, and do not count.
TEST_F(FreedPixelsTest, PastTheCapTheOldestBuffersAreFreedAtOnce) {
  FreedPixels::setByteCap(5 * MB);
  Texture::create(1024, 512).reset();
  FreedPixels::releaseFor(10'000'000);
  for (int i = 0; i < 3; ++i) Texture::create(1024, 512).reset();
  EXPECT_EQ(FreedPixels::heldBytes(), 6 * MB) << "the emptied one and two of the three";
  EXPECT_LE(FreedPixels::residentBytes(), 4 * MB);
  FreedPixels::setByteCap(2 * MB);
  EXPECT_EQ(FreedPixels::heldBytes(), 4 * MB);
  FreedPixels::releaseAll();
  EXPECT_EQ(FreedPixels::heldBytes(), 0u);
  EXPECT_EQ(FreedPixels::residentBytes(), 0u);
}

// A read of a texture's pixels after it went is a fault the address sanitizer must still report, though
// the buffer is held: its first and last pixels are out of bounds until it is freed.
TEST_F(FreedPixelsTest, HeldPixelsAreOutOfBoundsToTheAddressSanitizer) {
#ifdef HELD_POISONED
  auto large = Texture::create(1024, 512);
  const uint32_t* pixels = large->data();
  EXPECT_FALSE(__asan_address_is_poisoned(pixels));
  large.reset();
  ASSERT_EQ(FreedPixels::heldBytes(), 2 * MB);
  EXPECT_TRUE(__asan_address_is_poisoned(pixels));
  EXPECT_TRUE(__asan_address_is_poisoned(pixels + 1024 * 512 - 1));
  FreedPixels::releaseFor(10'000'000);
  EXPECT_TRUE(__asan_address_is_poisoned(pixels)) << "emptied, still held";
  // A buffer the allocator hands out again is the new texture's to use.
  FreedPixels::releaseAll();
  auto next = Texture::create(1024, 512);
  EXPECT_FALSE(__asan_address_is_poisoned(next->data()));
  EXPECT_FALSE(__asan_address_is_poisoned(next->data() + 1024 * 512 - 1));
#else
  GTEST_SKIP() << "an address sanitizer build's check";
#endif
}

}  // namespace
