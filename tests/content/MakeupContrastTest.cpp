// Eyeshadow and eyeliner on every queen's lids: each colour, laid by one full stroke as the makeup scene
// lays it, must stand out from her bare skin by a clear colour difference, on the darkest skin as on
// the fair ones. The floors are mean CIE76 differences over the picture's strong part: the pale peach
// and the light brown of the old palette made 7.5 on queen 2, the old brown liner 22.8.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Texture.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone/";

// Bottom-left corners in the makeup scene's points (iPhone classes).
constexpr int MODEL[] = {-13, -109}, LASHES[] = {172, 547};
// A full stroke of a blended paint leaves its picture at this opacity.
constexpr double STROKE_OPACITY = 0.6;

engine::TexturePtr load(const char* format, int n) {
  char name[96];
  std::snprintf(name, sizeof name, format, n);
  return engine::Texture::loadFile(RESOLUTION + name);
}

// Premultiplied ARGB at a scene point of a picture whose bottom-left corner is at `at`; 0 outside.
uint32_t pixel(const engine::Texture& t, const int at[2], int x, int y) {
  const int col = x - at[0], row = t.getPixelsHigh() - 1 - (y - at[1]);
  if (col < 0 || row < 0 || col >= t.getPixelsWide() || row >= t.getPixelsHigh()) return 0;
  return t.data()[row * t.getPixelsWide() + col];
}

double channel(uint32_t p, int shift) { return ((p >> shift) & 0xff) / 255.0; }

struct Lab {
  double l, a, b;
};

Lab lab(double r, double g, double b) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  r = linear(r), g = linear(g), b = linear(b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
               z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The mean colour difference (CIE76) that a stroke of the picture makes on the bare face, over the
// picture's strong part (at least half opaque) that the lashes above it leave in view.
double meanDifference(const engine::Texture& face, const engine::Texture& lashes, const engine::Texture& paint,
                      const int at[2]) {
  double sum = 0;
  int n = 0;
  for (int y = at[1]; y < at[1] + paint.getPixelsHigh(); ++y)
    for (int x = at[0]; x < at[0] + paint.getPixelsWide(); ++x) {
      const uint32_t top = pixel(paint, at, x, y), skin = pixel(face, MODEL, x, y);
      if (channel(top, 24) < 0.5 || channel(pixel(lashes, LASHES, x, y), 24) > 0.1) continue;
      const double k = 1 - STROKE_OPACITY * channel(top, 24);
      double over[3], bare[3];
      for (int c = 0; c < 3; ++c) {
        bare[c] = channel(skin, 16 - 8 * c);
        over[c] = STROKE_OPACITY * channel(top, 16 - 8 * c) + k * bare[c];
      }
      const Lab p = lab(over[0], over[1], over[2]), q = lab(bare[0], bare[1], bare[2]);
      sum += std::hypot(p.l - q.l, p.a - q.a, p.b - q.b);
      ++n;
    }
  return n ? sum / n : 0;
}

TEST(MakeupContrast, EveryEyeshadowAndEyelinerColourShowsOnEveryQueensLids) {
  if (!std::filesystem::exists(RESOLUTION + "makeup/model-1.png")) GTEST_SKIP() << "no generated content";
  const auto lashes = engine::Texture::loadFile(RESOLUTION + "spa/spa-lash.png");
  ASSERT_TRUE(lashes);
  const struct {
    const char* format;
    int count;
    int at[2];
    double floor;
  } tools[] = {
      {"makeup/eyeshadow/makeup-eyeshadow-%d.png", 10, {175, 547}, 15},
      {"makeup/eyeline/makeup-eyeline-%d.png", 6, {175, 545}, 25},
  };
  for (int queen = 1; queen <= 3; ++queen) {
    const auto face = load("makeup/model-%d.png", queen);
    ASSERT_TRUE(face);
    for (const auto& tool : tools)
      for (int colour = 1; colour <= tool.count; ++colour) {
        const auto paint = load(tool.format, colour);
        ASSERT_TRUE(paint);
        const double difference = meanDifference(*face, *lashes, *paint, tool.at);
        EXPECT_GE(difference, tool.floor) << "queen " << queen << ", " << tool.format << " " << colour;
      }
  }
}

}  // namespace
