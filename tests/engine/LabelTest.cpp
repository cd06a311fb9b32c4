/*
 * Creates labels through the render fixture and checks the pixels of their textures, not just the
 * sizes they report. Text, font family, point size and an optional box go into Label::create;
 * inkOf() then scans the texture that comes back and reduces it to the bounds and count of its
 * inked pixels. The tests compare those numbers with the box, with another label or with a fixed
 * threshold. The pixel scale comes from the shared Director, so a test that changes it must create
 * its labels in the right order around that call.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "engine/Label.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

// Rows and columns of a texture that hold any ink.
struct Ink {
  // The bounds start inside out, so the first inked pixel sets all four. With no ink the maxima
  // stay at -1, which makes a check such as maxX > 116 fail on an empty texture.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, pixels = 0;
};

// Any alpha above zero in the top byte counts as ink, so the faint edges of smoothed glyphs widen
// the bounds too. Rows lie one after another, without padding between them.
Ink inkOf(const Texture& t) {
  Ink ink;
  for (int y = 0; y < t.getPixelsHigh(); ++y)
    for (int x = 0; x < t.getPixelsWide(); ++x)
      if (t.data()[y * t.getPixelsWide() + x] >> 24) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        ++ink.pixels;
      }
  return ink;
}

}  // namespace

using LabelTest = RenderFixture;

TEST_F(LabelTest, TheGamesFontFamiliesFindTheirFaces) {
  EXPECT_NE(Label::fontFileFor("Helvetica").find("LiberationSans"), std::string::npos)
      << Label::fontFileFor("Helvetica");
  EXPECT_NE(Label::fontFileFor("Marker Felt").find("ComicNeue"), std::string::npos)
      << Label::fontFileFor("Marker Felt");
  for (const char* family : {"Helvetica", "Marker Felt"}) {
    auto label = Label::create("Coming Soon...", family, 32);
    ASSERT_TRUE(label->getTexture()) << family;
    EXPECT_GT(label->getContentSize().width, 100) << family;
    EXPECT_GT(inkOf(*label->getTexture()).pixels, 200) << family;
  }
}

TEST_F(LabelTest, RendersAtThePixelResolutionOfThePoints) {
  auto small = Label::create("Salon", "Helvetica", 20);
  // One label is made before the scale changes and one after, so the same 20 points give about
  // twice the pixels while the size in points stays put. The tolerances leave room for rounding to
  // whole pixels.
  Director::getInstance().setFrameSize({1536, 2048}, 2);
  auto sharp = Label::create("Salon", "Helvetica", 20);
  ASSERT_TRUE(small->getTexture() && sharp->getTexture());
  EXPECT_NEAR(sharp->getTexture()->getPixelsWide(), 2 * small->getTexture()->getPixelsWide(), 2);
  EXPECT_NEAR(sharp->getContentSize().width, small->getContentSize().width, 1);
}

TEST_F(LabelTest, WrapsWithinTheBoxAndAligns) {
  const Size box(120, 96);
  auto left = Label::create("Lovely nails and lashes", "Helvetica", 20, box, TextHAlignment::Left,
                            TextVAlignment::Top);
  auto right = Label::create("Lovely nails and lashes", "Helvetica", 20, box, TextHAlignment::Right,
                             TextVAlignment::Top);
  // A single short word leaves most of the 96 rows free, so its ink can tell bottom alignment from
  // top alignment.
  auto bottom = Label::create("Lovely", "Helvetica", 20, box, TextHAlignment::Left, TextVAlignment::Bottom);
  for (auto* l : {left.get(), right.get(), bottom.get()}) {
    EXPECT_EQ(l->getContentSize(), box);
    ASSERT_TRUE(l->getTexture());
  }
  const Ink l = inkOf(*left->getTexture()), r = inkOf(*right->getTexture()), b = inkOf(*bottom->getTexture());
  EXPECT_LE(l.maxX, 119);
  EXPECT_GT(l.maxY, 40);  // more than one line of a 20-point font
  EXPECT_LT(l.minX, 3);
  // Columns run from 0 to 119, so right-aligned ink must end in one of the last three.
  EXPECT_GT(r.maxX, 116);
  EXPECT_GT(r.minX, l.minX);
  EXPECT_LT(l.minY, 10);
  EXPECT_GT(b.minY, 60);  // one line at the bottom of the box
}

// A name from outside can be a megabyte long: the box shows its first lines, and no more is laid out.
TEST_F(LabelTest, AVeryLongTextInABoxShowsWhatFitsAsItsHeadWould) {
  const Size box(200, 96);
  // The first text is one unbroken run with nowhere to wrap between words; the second has two
  // ordinary words before such a run.
  const std::string word(1 << 20, 'x'), words = "Lovely nails " + std::string(1 << 20, 'y');
  for (const std::string& text : {word, words}) {
    auto whole = Label::create(text, "Helvetica", 32, box, TextHAlignment::Left, TextVAlignment::Top);
    auto head =
        Label::create(text.substr(0, 200), "Helvetica", 32, box, TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_TRUE(whole->getTexture() && head->getTexture());
    EXPECT_EQ(whole->getContentSize(), box);
    const auto& a = *whole->getTexture();
    const auto& b = *head->getTexture();
    // std::equal reads as many pixels from the second texture as the first one holds, so the
    // counts must match before it runs.
    ASSERT_EQ(a.getPixelsWide() * a.getPixelsHigh(), b.getPixelsWide() * b.getPixelsHigh());
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.getPixelsWide() * a.getPixelsHigh(), b.data()));
    EXPECT_GT(inkOf(a).maxY, 64) << "three lines of ink";
  }
  // On one line, or in a box too narrow to wrap in, the texture stops at the largest any texture is.
  for (const Size& oneLine : {Size(), Size(-300, 96)}) {
    auto label = Label::create(word, "Helvetica", 32, oneLine, TextHAlignment::Left, TextVAlignment::Top);
    ASSERT_TRUE(label->getTexture());
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 4096);
    // Ink this far right shows that the text is drawn up to the cut, not merely that the texture
    // is wide.
    EXPECT_GT(inkOf(*label->getTexture()).maxX, 4000);
  }
  // Centred, every line is laid out, but only the ones in the box are drawn.
  auto centred = Label::create(std::string(1 << 16, 'z'), "Helvetica", 32, box, TextHAlignment::Left,
                               TextVAlignment::Center);
  ASSERT_TRUE(centred->getTexture());
  EXPECT_GT(inkOf(*centred->getTexture()).pixels, 0);
}

TEST_F(LabelTest, ChangingTheTextRendersAgainAndEmptyTextShowsNothing) {
  auto label = Label::create("A", "Helvetica", 24);
  const float narrow = label->getContentSize().width;
  label->setString("A much longer line");
  EXPECT_GT(label->getContentSize().width, narrow * 4);
  EXPECT_EQ(label->getString(), "A much longer line");
  EXPECT_EQ(label->imagePath(), "");
  label->setTextColor({255, 0, 0, 255});
  const Ink ink = inkOf(*label->getTexture());
  ASSERT_GT(ink.pixels, 0);
  bool red = false;
  for (int i = 0; i < label->getTexture()->getPixelsWide() * label->getTexture()->getPixelsHigh(); ++i) {
    const uint32_t p = label->getTexture()->data()[i];
    // The word holds alpha, red, green and blue from the top byte down, so this looks for
    // 0xffff0000. Smoothed edges have less alpha, hence one fully covered pixel is enough.
    red |= (p >> 24) == 255 && ((p >> 16) & 0xff) == 255 && (p & 0xffff) == 0;
  }
  EXPECT_TRUE(red);
  label->setString("");
  EXPECT_FALSE(label->getTexture());
}

TEST_F(LabelTest, AMissingFontFileIsReported) {
  auto label = Label::create("x", "fonts/none.ttf", 20);
  // Creation still hands back a label when the font file is missing; the failure shows as an
  // absent texture and exactly one trace entry naming the path.
  EXPECT_FALSE(label->getTexture());
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "0\tmissing\tfonts/none.ttf");
}
