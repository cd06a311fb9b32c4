/*
 * Checks the per-row cost estimate of drawCostByRow, comparing costs with each other rather than
 * with fixed numbers. The tests record draw calls into a DrawList, work out the pixel box each
 * command reaches, and get one cost per target row. The first test compares drawing paths over
 * about the same area; the second narrows the area by damage, clip and painted part.
 */
#include "engine/DrawCost.h"

#include <gtest/gtest.h>

#include <numeric>

#include "Pixels.h"
#include "engine/Renderer.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int W = 64, H = 48;

TexturePtr image(int w, int h, uint32_t word) {
  auto t = testpx::filled(w, h, word);
  t->findOpaque();
  return t;
}

DrawList record(const std::function<void(Renderer&)>& draw) {
  DrawList list;
  Renderer r(*Texture::create(W, H), 1);
  r.recordInto(&list);
  draw(r);
  return list;
}

// The boxes run parallel to the commands, one each in the same order. Without damage the whole
// target counts.
std::vector<int64_t> costs(const DrawList& list, const std::vector<PixelBox>* damage = nullptr) {
  std::vector<PixelBox> reaches;
  for (const DrawCommand& c : list.commands()) reaches.push_back(Renderer::reach(c, 1, W, H));
  return drawCostByRow(list, reaches, 1, W, H, damage);
}

int64_t sum(const std::vector<int64_t>& rows, int y0 = 0, int y1 = H) {
  return std::accumulate(rows.begin() + y0, rows.begin() + y1, int64_t(0));
}

// A drawing of 16 x 16 pixels at (8, 8), y down (the world is y up, 48 points high).
const AffineTransform AT = AffineTransform::translation(8, H - 24);

}  // namespace

// The same 16 x 16 pixels cost more as the path gets harder: a copy, a blend, a filtered scale, a turn.
TEST(DrawCost, APixelCostsMoreTheHarderItsPath) {
  const auto opaque = image(16, 16, 0xff336699u), clear = image(16, 16, argb(128, 20, 30, 40));
  const auto small = image(8, 8, argb(128, 20, 30, 40));
  const BlendFunc over = BlendFunc::alphaPremultiplied();
  // Listed in rising order of cost: the loop wants each total above the one before, and the first
  // above zero.
  const std::pair<const char*, std::function<void(Renderer&)>> paths[] = {
      {"copy", [&](Renderer& r) { r.drawTexture(*opaque, Rect(0, 0, 16, 16), Size(16, 16), AT, 1, Color3B::white(), over); }},
      {"blend", [&](Renderer& r) { r.drawTexture(*clear, Rect(0, 0, 16, 16), Size(16, 16), AT, 1, Color3B::white(), over); }},
      {"scaled", [&](Renderer& r) { r.drawTexture(*small, Rect(0, 0, 8, 8), Size(16, 16), AT, 1, Color3B::white(), over); }},
      {"turned",
       [&](Renderer& r) {
         // A square of 11.3 turned by 45 degrees is 11.3 * 1.414, about 16, across. It covers only
         // about 128 pixels, half as many as the other drawings, and must still cost more.
         r.drawTexture(*clear, Rect(0, 0, 16, 16), Size(11.3f, 11.3f), AT * AffineTransform::rotationDegrees(45), 1,
                       Color3B::white(), over);
       }},
  };
  int64_t last = 0;
  for (const auto& [name, draw] : paths) {
    const DrawList list = record(draw);
    const std::vector<int64_t> rows = costs(list);
    ASSERT_EQ(rows.size(), size_t(H));
    const PixelBox reach = Renderer::reach(list.commands()[0], 1, W, H);
    for (int y = 0; y < H; ++y) EXPECT_EQ(rows[y] > 0, y >= reach.y0 && y < reach.y1) << name << ", row " << y;
    EXPECT_GT(sum(rows), last) << name;
    last = sum(rows);
  }
}

// Only what is drawn costs: the pixels within the clip and the damage, the painted part of a scratch
// layer.
TEST(DrawCost, OnlyWhatIsDrawnCosts) {
  const auto back = image(W, H, 0xff102030u);
  auto scratch = Texture::create(W, H);
  scratch->painted(0, 40, 4, 44);
  const BlendFunc over = BlendFunc::alphaPremultiplied();
  const DrawList plain = record([&](Renderer& r) {
    r.clear({0, 0, 0, 255});
    r.drawTexture(*back, Rect(0, 0, W, H), Size(W, H), AffineTransform::identity(), 1, Color3B::white(), over);
  });
  const std::vector<int64_t> whole = costs(plain);
  // Equal rows let any one of them stand for the full cost in the ratios below.
  for (int y = 1; y < H; ++y) ASSERT_EQ(whole[y], whole[0]) << "row " << y;

  const std::vector<PixelBox> damage{{0, 10, 32, 20}, {16, 30, W, 34}};
  const std::vector<int64_t> damaged = costs(plain, &damage);
  EXPECT_EQ(sum(damaged, 0, 10) + sum(damaged, 20, 30) + sum(damaged, 34, H), 0);
  // The first box spans 32 of 64 columns, half a row; the second spans 48 of 64, three quarters.
  // Multiplying across keeps the comparison in whole numbers.
  EXPECT_EQ(damaged[12] * 2, whole[12]);
  EXPECT_EQ(damaged[31] * 4, whole[31] * 3);

  const DrawList clipped = record([&](Renderer& r) {
    // With y up, the strip starting at H - 8 is rows 0 to 7 of the target.
    r.pushClip(Rect(0, H - 8, W, 8));
    r.drawTexture(*back, Rect(0, 0, W, H), Size(W, H), AffineTransform::identity(), 1, Color3B::white(), over);
    r.popClip();
    r.drawTexture(*scratch, Rect(0, 0, W, H), Size(W, H), AffineTransform::identity(), 1, Color3B::white(), over);
  });
  const std::vector<int64_t> rows = costs(clipped);
  EXPECT_GT(sum(rows, 0, 8), 0);
  const int64_t blended = costs(record([&](Renderer& r) {
    r.drawTexture(*image(W, H, argb(128, 20, 30, 40)), Rect(0, 0, W, H), Size(W, H), AffineTransform::identity(), 1,
                  Color3B::white(), over);
  }))[20];
  // The clip keeps the background out of row 20, so its cost there comes from the scratch layer
  // alone, and must stay under an eighth of a row blended in full.
  EXPECT_LT(rows[20] * 8, blended) << "a scratch layer painted in a corner costs little";
}
