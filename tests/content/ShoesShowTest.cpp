// Shoes under every dress: each queen in each of the 32 dresses, once with one pair of shoes and once
// with another, composed in the dress scene's order (body, shoes, then the dress over them). The feet
// must differ, or a child who picks shoes sees nothing change.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone/";

// Bottom-left corners on the model, in points (iPhone classes).
constexpr int BODY[] = {34, 108}, SHOES[] = {222, 87}, DRESS[] = {25, 83};

engine::TexturePtr load(const char* format, int n) {
  char name[96];
  std::snprintf(name, sizeof name, format, n);
  return engine::Texture::loadFile(RESOLUTION + name);
}

// The feet: the shoes' rectangle on the model, the only part composed.
constexpr int FEET_W = 210, FEET_H = 70;

// Premultiplied OVER of a picture whose bottom-left corner is at (x, y) into the feet (y up).
void lay(std::vector<uint32_t>& feet, const engine::Texture& t, const int at[2]) {
  for (int y = 0; y < FEET_H; ++y)
    for (int x = 0; x < FEET_W; ++x) {
      const int col = SHOES[0] + x - at[0], row = t.getPixelsHigh() - 1 - (SHOES[1] + y - at[1]);
      if (col < 0 || row < 0 || col >= t.getPixelsWide() || row >= t.getPixelsHigh()) continue;
      const uint32_t src = t.data()[row * t.getPixelsWide() + col];
      uint32_t& dst = feet[static_cast<size_t>(y) * FEET_W + x];
      const uint32_t keep = 255 - (src >> 24);
      uint32_t out = 0;
      for (int s = 0; s < 32; s += 8)
        out |= std::min(255u, ((src >> s) & 0xff) + (((dst >> s) & 0xff) * keep + 127) / 255) << s;
      dst = out;
    }
}

TEST(ShoesShow, EveryPairOfShoesShowsUnderEveryDressForEveryQueen) {
  if (!std::filesystem::exists(RESOLUTION + "dress/model-body-1.png")) GTEST_SKIP() << "no generated content";
  const auto first = load("dress/shoes/shoes-0%d.png", 1), second = load("dress/shoes/shoes-0%d.png", 2);
  ASSERT_TRUE(first && second);
  for (int queen = 1; queen <= 3; ++queen) {
    const auto body = load("dress/model-body-%d.png", queen);
    ASSERT_TRUE(body);
    for (int dress = 1; dress <= 32; ++dress) {
      SCOPED_TRACE(testing::Message() << "queen " << queen << ", dress " << dress);
      const auto gown = load("dress/dress/dress-0%d.png", dress);
      ASSERT_TRUE(gown);
      std::vector<uint32_t> a(static_cast<size_t>(FEET_W) * FEET_H, 0xffffffffu), b = a;
      for (auto* canvas : {&a, &b}) lay(*canvas, *body, BODY);
      lay(a, *first, SHOES);
      lay(b, *second, SHOES);
      lay(a, *gown, DRESS);
      lay(b, *gown, DRESS);
      int differ = 0;
      for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
      EXPECT_GE(differ, 400) << "feet that look the same in both pairs";
    }
  }
}

}  // namespace
