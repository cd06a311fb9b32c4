/*
 * Checks the search for large, wholly opaque rectangles inside a texture that also has clear or
 * soft parts. figure() paints boxes into a clear texture, fixes its pixels and runs the search;
 * boxesOf() copies the result for comparison. Hand-made figures pin down exact boxes, random ones
 * check the rules that must hold for any figure, and the last test follows the boxes through
 * decoding and writing. The search comes after the last write, since taking the pixels for writing
 * drops the boxes.
 */
#include <gtest/gtest.h>

#include <random>

#include "Pixels.h"
#include "engine/OpaqueBoxes.h"
#include "engine/Texture.h"

using namespace engine;
using testpx::argb;

namespace {

constexpr int SIZE = 200;

// A figure of opaque boxes, then boxes of nearly opaque pixels over them, on a clear ground.
TexturePtr figure(const std::vector<PixelBox>& opaque, const std::vector<PixelBox>& nearly = {}) {
  auto t = Texture::create(SIZE, SIZE);
  auto paint = [&](const PixelBox& b, uint32_t word) {
    for (int y = b.y0; y < b.y1; ++y) std::fill(t->data() + y * SIZE + b.x0, t->data() + y * SIZE + b.x1, word);
  };
  for (const PixelBox& b : opaque) paint(b, argb(255, 90, 40, 200));
  // An alpha of 254 is one short of opaque. These boxes are painted last, so they punch holes into
  // the opaque ones.
  for (const PixelBox& b : nearly) paint(b, argb(254, 90, 40, 200));
  t->fixPixels();
  t->findOpaqueBoxes();
  return t;
}

std::vector<PixelBox> boxesOf(const Texture& t) { return {t.opaqueBoxes().begin(), t.opaqueBoxes().end()}; }

}  // namespace

TEST(OpaqueBoxes, AFigureGivesItsLargestOpaqueBoxesToThePixel) {
  struct Case {
    const char* what;
    std::vector<PixelBox> opaque, nearly, found;
  };
  // A box needs an area of at least 64 * 64 = 4096 pixels. In the split body the part after the
  // hole's row has 180 * 129 = 23220 pixels and the part before it 180 * 50 = 9000, so both are
  // found, larger first. The band has only 180 * 15 = 2700 and the square 63 * 63 = 3969, so
  // neither is.
  const Case cases[] = {
      {"a body off the cells", {{13, 21, 157, 170}}, {}, {{13, 21, 157, 170}}},
      {"a cape under a head: the cape first, the head down to it",
       {{10, 90, 190, 190}, {70, 11, 130, 90}}, {}, {{10, 90, 190, 190}, {70, 11, 130, 90}}},
      {"a pixel not quite opaque splits the body", {{10, 10, 190, 190}}, {{100, 60, 101, 61}},
       {{10, 61, 190, 190}, {10, 10, 190, 60}}},
      {"a band too thin, a square too small", {{10, 10, 190, 25}, {10, 40, 73, 103}}, {}, {}},
      {"nothing wholly opaque", {{10, 10, 190, 190}}, {{10, 10, 190, 190}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(boxesOf(*figure(c.opaque, c.nearly)), c.found) << c.what;
}

TEST(OpaqueBoxes, BoxesAreWhollyOpaqueApartAndLargestFirst) {
  // A fixed seed gives the same sixty figures on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  int found = 0;
  for (int round = 0; round < 60; ++round) {
    auto r = [&](int n) { return static_cast<int>(rng() % n); };
    std::vector<PixelBox> opaque, nearly;
    for (int n = 2 + r(6); n > 0; --n) {
      const int x = r(SIZE - 30), y = r(SIZE - 30);
      // Each box is at least 30 pixels wide and high, as its start stays 30 short of the far edge.
      // Many are too small alone but may join with others into a box worth keeping.
      opaque.push_back({x, y, std::min(SIZE, x + 30 + r(100)), std::min(SIZE, y + 30 + r(100))});
    }
    for (int n = r(4); n > 0; --n) {
      const int x = r(SIZE), y = r(SIZE);
      nearly.push_back({x, y, std::min(SIZE, x + 1 + r(5)), std::min(SIZE, y + 1 + r(5))});
    }
    const TexturePtr t = figure(opaque, nearly);
    const std::vector<PixelBox> boxes = boxesOf(*t);
    ASSERT_LE(boxes.size(), 4u);
    found += static_cast<int>(boxes.size());
    auto area = [](const PixelBox& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };
    for (size_t i = 0; i < boxes.size(); ++i) {
      const PixelBox& b = boxes[i];
      EXPECT_GE(area(b), 64 * 64);
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) ASSERT_EQ(testpx::at(*t, x, y) >> 24, 255u) << "round " << round;
      if (i > 0) EXPECT_GE(area(boxes[i - 1]), area(b));
      // Two boxes are apart when one ends at or before the start of the other on either axis. Ends
      // are exclusive, so boxes that share an edge still pass.
      for (size_t j = 0; j < i; ++j)
        EXPECT_TRUE(b.x1 <= boxes[j].x0 || boxes[j].x1 <= b.x0 || b.y1 <= boxes[j].y0 || boxes[j].y1 <= b.y0);
    }
  }
  // More than one box a round on average shows that the checks above had something to work on.
  EXPECT_GT(found, 60);
}

// The boxes hold while the pixels are fixed: whoever takes them writable may change any of them.
TEST(OpaqueBoxes, AreFoundForDecodedImagesAndDroppedWhenThePixelsAreWritten) {
  const TexturePtr body = figure({{20, 20, 180, 180}});
  const std::string path = ::testing::TempDir() + "opaque-boxes.png";
  ASSERT_TRUE(body->savePNG(path));
  const TexturePtr decoded = Texture::loadFile(path);
  ASSERT_TRUE(decoded);
  // No search is asked for here: loading the file has already found the boxes.
  EXPECT_EQ(boxesOf(*decoded), (std::vector<PixelBox>{{20, 20, 180, 180}}));
  decoded->pixelsToPaint();
  EXPECT_TRUE(decoded->opaqueBoxes().empty());
  decoded->fixPixels();
  EXPECT_TRUE(decoded->opaqueBoxes().empty()) << "fixed again, but not searched";
  // Asking for writable pixels is enough to drop the boxes, even if nothing is written.
  body->data();
  EXPECT_TRUE(body->opaqueBoxes().empty());

  const TexturePtr photo = testpx::filled(100, 100, argb(255, 1, 2, 3));
  photo->findOpaque();
  photo->fixPixels();
  photo->findOpaqueBoxes();
  EXPECT_TRUE(photo->opaqueBoxes().empty()) << "opaque as a whole, it covers all it is drawn over";
  std::remove(path.c_str());
}
