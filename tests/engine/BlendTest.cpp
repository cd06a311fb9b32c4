/*
 * Checks which compositing operator a pair of blend factors maps to and, for the mapped pairs,
 * that one pixel drawn through Renderer gets the matching colour. The first test walks a table and
 * draws each pair; the second checks only the operator picked for pairs without an exact match,
 * and the flag that tells the two kinds apart.
 */
#include <gtest/gtest.h>

#include "Pixels.h"
#include "engine/Blend.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;
using F = BlendFactor;

namespace {

struct BlendCase {
  BlendFunc func;
  CompositeOp op;
  uint32_t expected;  // of kSource drawn on kDest
};

// Premultiplied: half-transparent dark orange onto a three-quarter-opaque teal.
constexpr uint32_t kSource = argb(128, 64, 32, 0);
constexpr uint32_t kDest = argb(192, 0, 96, 192);

// Expected words are worked out channel by channel and rounded: with source alpha 128, Over keeps
// 127/255 of the target, so alpha is 128 + 192 * 127/255 = 224 and green 32 + 48 = 80. The
// SRC_ALPHA rows expect the same as the ONE rows, because premultiplied colour is not scaled by
// alpha again.
const BlendCase kMapped[] = {
    {{F::ONE, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over, argb(224, 64, 80, 96)},
    {{F::SRC_ALPHA, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::Over, argb(224, 64, 80, 96)},
    {{F::ZERO, F::ONE_MINUS_SRC_ALPHA}, CompositeOp::OutReverse, argb(96, 0, 48, 96)},
    {{F::DST_ALPHA, F::ZERO}, CompositeOp::In, argb(96, 48, 24, 0)},
    {{F::SRC_ALPHA, F::ONE}, CompositeOp::Add, argb(255, 64, 128, 192)},
    {{F::ONE, F::ONE}, CompositeOp::Add, argb(255, 64, 128, 192)},
    {{F::ONE, F::ZERO}, CompositeOp::Src, kSource},
};

}  // namespace

TEST(Blend, EachMappedPairComposesAsItsFactorsSay) {
  for (const auto& c : kMapped) {
    SCOPED_TRACE(testing::Message() << std::hex << "src 0x" << uint32_t(c.func.src) << " dst 0x"
                                    << uint32_t(c.func.dst));
    // Starts at the opposite of the expected answer, so a call that leaves the flag alone fails
    // the test.
    bool mapped = false;
    EXPECT_EQ(compositeOpFor(c.func, &mapped), c.op);
    EXPECT_TRUE(mapped);

    auto source = testpx::filled(1, 1, kSource);
    auto target = testpx::filled(1, 1, kDest);
    Renderer r(*target, 1);
    r.drawTexture(*source, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::identity(), 1, Color3B::white(),
                  c.func);
    EXPECT_TRUE(testpx::near(testpx::at(*target, 0, 0), c.expected));
  }
}

TEST(Blend, PairsOutsideTheTableFallBackToTheClosestOperator) {
  const struct {
    BlendFunc func;
    CompositeOp op;
  } cases[] = {
      {{F::ONE_MINUS_DST_ALPHA, F::ONE}, CompositeOp::Add},
      {{F::SRC_ALPHA, F::ONE_MINUS_SRC_COLOR}, CompositeOp::Over},
      {{F::ZERO, F::ONE_MINUS_SRC_COLOR}, CompositeOp::OutReverse},
      {{F::DST_COLOR, F::ZERO}, CompositeOp::In},
      {{F::SRC_ALPHA, F::ZERO}, CompositeOp::Src},
      {{F::DST_COLOR, F::ONE_MINUS_DST_ALPHA}, CompositeOp::Over},
  };
  for (const auto& c : cases) {
    bool mapped = true;
    EXPECT_EQ(compositeOpFor(c.func, &mapped), c.op)
        << std::hex << uint32_t(c.func.src) << " " << uint32_t(c.func.dst);
    EXPECT_FALSE(mapped);
  }
  EXPECT_EQ(compositeOpFor({F::DST_ALPHA, F::ZERO}), CompositeOp::In);  // the flag is optional
}
