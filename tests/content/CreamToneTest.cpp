// The BB cream on each queen, composed over her spa picture as the scene lays them: her own skin, evened
// and a little luminous, never a tint of its own, and nothing in it that the spa takes away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Texture.h"

namespace {

const std::string RESOLUTION = std::string(SALON_BINARY_DIR) + "/assets/iPhone/";

// Scene points of the spa (iPhone classes): the model's and the cream's bottom-left corner, the cheeks,
// and the bottom-left corners of the layers the spa wipes away.
constexpr int MODEL_X = -13, MODEL_Y = -109;
constexpr int CHEEKS[][2] = {{226, 482}, {415, 482}};
const struct {
  const char* format;
  int x, y;
} WIPED[] = {
    {"spa/spa-brown-%d.png", 196, 616}, {"spa/spa-dirty.png", 208, 357}, {"spa/spa-acne.png", 253, 357}};

struct Rgb {
  double r = 0, g = 0, b = 0;
  double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

class Picture {
 public:
  explicit Picture(const std::string& path) : _t(engine::Texture::loadFile(RESOLUTION + path)) {}
  bool ok() const { return _t != nullptr; }
  int width() const { return _t->getPixelsWide(); }
  int height() const { return _t->getPixelsHigh(); }
  // Premultiplied pixel at a scene point, for a picture whose bottom-left corner is at (left, bottom).
  uint32_t at(int x, int y, int left, int bottom) const {
    const int col = x - left, row = height() - 1 - (y - bottom);
    if (col < 0 || row < 0 || col >= width() || row >= height()) return 0;
    return _t->data()[row * width() + col];
  }

 private:
  engine::TexturePtr _t;
};

double channel(uint32_t p, int shift) { return (p >> shift) & 0xff; }
double alphaOf(uint32_t p) { return channel(p, 24) / 255; }
// Opaque skin: the model picture is opaque over the face.
Rgb rgb(uint32_t p) { return {channel(p, 16), channel(p, 8), channel(p, 0)}; }
// The cream laid over the skin, premultiplied OVER.
Rgb over(uint32_t top, uint32_t skin) {
  const double k = 1 - alphaOf(top);
  return {channel(top, 16) + channel(skin, 16) * k, channel(top, 8) + channel(skin, 8) * k,
          channel(top, 0) + channel(skin, 0) * k};
}

TEST(CreamTone, EachQueensCreamIsHerOwnSkinEvenedAndGlowingWithNothingTheSpaTakesAway) {
  if (!std::filesystem::exists(RESOLUTION + "spa/model-1.png")) GTEST_SKIP() << "no generated content";
  for (int queen = 1; queen <= 3; ++queen) {
    SCOPED_TRACE(queen);
    char name[64];
    std::snprintf(name, sizeof name, "spa/model-%d.png", queen);
    const Picture model(name);
    std::snprintf(name, sizeof name, "spa/spa-skin-color-%d.png", queen);
    const Picture cream(name);
    ASSERT_TRUE(model.ok() && cream.ok());

    // Each cheek, averaged over a patch: no channel moves by more than 20, the lightness rises.
    for (const auto& cheek : CHEEKS) {
      Rgb before, after;
      int n = 0;
      for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx, ++n) {
          const uint32_t skin = model.at(cheek[0] + dx, cheek[1] + dy, MODEL_X, MODEL_Y);
          const Rgb s = rgb(skin), c = over(cream.at(cheek[0] + dx, cheek[1] + dy, MODEL_X, MODEL_Y), skin);
          before = {before.r + s.r, before.g + s.g, before.b + s.b};
          after = {after.r + c.r, after.g + c.g, after.b + c.b};
        }
      before = {before.r / n, before.g / n, before.b / n};
      after = {after.r / n, after.g / n, after.b / n};

      EXPECT_LE(std::fabs(after.r - before.r), 20);
      EXPECT_LE(std::fabs(after.g - before.g), 20);
      EXPECT_LE(std::fabs(after.b - before.b), 20);
      EXPECT_GE(after.luma() - before.luma(), 3) << "the cream shows";
    }

    // Across the cheeks and nose the skin is more even under the cream (the tired tone, freckles, a mark).
    auto spread = [&](bool creamed) {
      double sum = 0, squares = 0;
      int n = 0;
      for (int y = 430; y <= 540; y += 2)
        for (int x = 215; x <= 425; x += 2, ++n) {
          const uint32_t skin = model.at(x, y, MODEL_X, MODEL_Y);
          const double l = (creamed ? over(cream.at(x, y, MODEL_X, MODEL_Y), skin) : rgb(skin)).luma();
          sum += l;
          squares += l * l;
        }
      return std::sqrt(squares / n - (sum / n) * (sum / n));
    };
    EXPECT_LT(spread(true), spread(false)) << "blemishes evened";

    // Where the spa's hairs, dirt and pimples lie, the cream is her even skin tone or nothing.
    const Rgb tone = rgb(cream.at(CHEEKS[0][0], CHEEKS[0][1], MODEL_X, MODEL_Y));
    for (const auto& layer : WIPED) {
      std::snprintf(name, sizeof name, layer.format, queen);
      const Picture wiped(name);
      ASSERT_TRUE(wiped.ok()) << name;
      int off = 0;
      for (int row = 0; row < wiped.height(); ++row)
        for (int col = 0; col < wiped.width(); ++col) {
          const int x = layer.x + col, y = layer.y + wiped.height() - 1 - row;
          if (alphaOf(wiped.at(x, y, layer.x, layer.y)) < 0.5) continue;
          const uint32_t c = cream.at(x, y, MODEL_X, MODEL_Y);
          if (alphaOf(c) < 0.5) continue;
          const Rgb p = {channel(c, 16) / alphaOf(c), channel(c, 8) / alphaOf(c), channel(c, 0) / alphaOf(c)};
          off += std::fabs(p.r - tone.r) > 45 || std::fabs(p.g - tone.g) > 45 || std::fabs(p.b - tone.b) > 45;
        }
      EXPECT_EQ(off, 0) << name << ": the cream holds something of it";
    }
  }
}

}  // namespace
