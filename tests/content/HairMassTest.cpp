// Every hairstyle is one mass: laid on each queen as the makeup scene lays it, no hole in it lets the
// background through (a part of the mass drawn mirrored once cancelled the cap where they overlapped,
// a gap at the temple).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone/";

// Scene points of the makeup scene (iPhone classes): the model's bottom-left corner, and the hair's,
// which is drawn at twice its size about its centre.
constexpr double MODEL_X = -13, MODEL_Y = -109, HAIR_X = 209.5, HAIR_Y = 210, HAIR_SCALE = 2;
// The ears' lowest points: from here up the hair frames the face and the ears.
constexpr double OPEN_BELOW_Y = 505;

// Alpha of a picture at a scene point, its bottom-left corner at (left, bottom), drawn at `scale` about
// its centre.
int alphaAt(const engine::Texture& t, double left, double bottom, double scale, double x, double y) {
  const double w = t.getPixelsWide(), h = t.getPixelsHigh();
  const double u = (x - (left + w / 2)) / scale + w / 2, v = (y - (bottom + h / 2)) / scale + h / 2;
  if (u < 0 || v < 0 || u >= w || v >= h) return 0;
  const int col = static_cast<int>(u), row = t.getPixelsHigh() - 1 - static_cast<int>(v);
  return t.data()[static_cast<size_t>(row) * t.getPixelsWide() + col] >> 24;
}

// Points of the hair's extent where neither the hair nor the queen is drawn (the background shows) and
// that no path of such points joins to the extent's edge: holes in the hair.
int holes(const engine::Texture& hair, const engine::Texture& model) {
  const double w = hair.getPixelsWide() * HAIR_SCALE, h = hair.getPixelsHigh() * HAIR_SCALE;
  const double left = HAIR_X + hair.getPixelsWide() / 2.0 - w / 2, bottom = HAIR_Y + hair.getPixelsHigh() / 2.0 - h / 2;
  const int cols = static_cast<int>(w), rows = static_cast<int>(h);
  std::vector<char> clear(static_cast<size_t>(cols) * rows), reached(clear.size(), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double x = left + c + 0.5, y = bottom + r + 0.5;
      clear[static_cast<size_t>(r) * cols + c] = alphaAt(hair, HAIR_X, HAIR_Y, HAIR_SCALE, x, y) < 128 &&
                                                 alphaAt(model, MODEL_X, MODEL_Y, 1, x, y) < 128;
    }
  std::vector<int> stack;
  auto visit = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return;
    const size_t i = static_cast<size_t>(r) * cols + c;
    if (reached[i] || !clear[i]) return;
    reached[i] = 1;
    stack.push_back(static_cast<int>(i));
  };
  // Below the eyes long hair hangs free of the neck, and the background between them is no hole.
  for (int r = 0; r < rows; ++r)
    if (bottom + r < OPEN_BELOW_Y)
      for (int c = 0; c < cols; ++c) visit(c, r);
  for (int c = 0; c < cols; ++c) visit(c, rows - 1);
  for (int r = 0; r < rows; ++r) visit(0, r), visit(cols - 1, r);
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int c = i % cols, r = i / cols;
    visit(c + 1, r), visit(c - 1, r), visit(c, r + 1), visit(c, r - 1);
  }
  int enclosed = 0;
  for (size_t i = 0; i < clear.size(); ++i) enclosed += clear[i] && !reached[i];
  return enclosed;
}

TEST(HairMass, NoHairstyleLetsTheBackgroundThroughOnAnyQueen) {
  if (!std::filesystem::exists(RESOLUTION + "makeup/hair/makeup-hair-1.png")) GTEST_SKIP() << "no generated content";
  for (int queen = 1; queen <= 3; ++queen) {
    char name[64];
    std::snprintf(name, sizeof name, "makeup/model-%d.png", queen);
    const auto model = engine::Texture::loadFile(RESOLUTION + name);
    ASSERT_TRUE(model) << name;
    for (int style = 1; style <= 35; ++style) {
      std::snprintf(name, sizeof name, "makeup/hair/makeup-hair-%d.png", style);
      const auto hair = engine::Texture::loadFile(RESOLUTION + name);
      ASSERT_TRUE(hair) << name;
      // The hair leaves a rim of about ten points free about each ear lobe, for the earrings. The gaps
      // of the mirrored parts were 670 to 3000.
      EXPECT_LE(holes(*hair, *model), 16) << name << " on queen " << queen;
    }
  }
}

}  // namespace
