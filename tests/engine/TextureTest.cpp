/*
 * Decodes PNG and JPEG data into textures and checks the pixels against known colours, a second
 * decode of the same picture, or the words that were saved. Stored pixels are premultiplied 32-bit
 * words with alpha in the top byte, while pixelAt gives straight colour, so a value that passes
 * between the two forms may be off by a rounding step. Files the tests write carry the process id
 * in their path, which keeps test processes running side by side apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Pixels.h"
#include "engine/Director.h"
#include "engine/Texture.h"

using namespace engine;
using testpx::argb;

namespace {

const std::string kSuite = SALON_TESTDATA_DIR "/pngsuite/";

// An existing directory is no error for create_directories, so tests may call this in any order
// and number.
std::string scratchFile(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("salon-texture-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// Binary mode keeps the bytes as they are on disk, and the empty braces build the end-of-stream
// iterator. A file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Texture, DecodesThePngSuiteKinds) {
  // Expected colours read from the files' raw rows (straight alpha).
  const struct {
    const char* file;
    int x, y;
    Color4B expected;
  } cases[] = {
      {"basn6a08.png", 20, 10, {192, 255, 6, 164}},  // RGBA, part transparent
      {"basn6a08.png", 31, 31, {0, 32, 255, 255}},
      {"basn6a08.png", 0, 0, {0, 0, 0, 0}},          // fully transparent reads back as nothing
      {"basn2c08.png", 5, 3, {255, 255, 154, 255}},  // RGB
      {"basn2c08.png", 20, 10, {255, 171, 255, 255}},
      {"basn0g08.png", 20, 10, {170, 170, 170, 255}},  // grey
      {"basi0g08.png", 20, 10, {170, 170, 170, 255}},  // the same grey, interlaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto t = Texture::loadFile(kSuite + c.file);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsWide(), 32);
    EXPECT_EQ(t->getPixelsHigh(), 32);
    const Color4B got = t->pixelAt(c.x, c.y);
    // Colours get one step of slack because premultiplying loses precision: red 192 at alpha 164
    // is 123.5, and a stored 123 reads back as 191. Alpha is stored as it is and must match
    // exactly.
    EXPECT_NEAR(got.r, c.expected.r, 1);
    EXPECT_NEAR(got.g, c.expected.g, 1);
    EXPECT_NEAR(got.b, c.expected.b, 1);
    EXPECT_EQ(got.a, c.expected.a);
  }
}

TEST(Texture, InterlacedAndPlainFilesDecodeAlike) {
  for (const char* kind : {"0g08", "2c08", "6a08", "3p08"}) {
    auto plain = Texture::loadFile(kSuite + "basn" + kind + ".png");
    auto interlaced = Texture::loadFile(kSuite + "basi" + kind + ".png");
    ASSERT_TRUE(plain && interlaced) << kind;
    // Reads 1024 words from each texture, so it relies on both files being 32 by 32.
    EXPECT_TRUE(std::equal(plain->data(), plain->data() + 32 * 32, interlaced->data())) << kind;
  }
}

TEST(Texture, EveryValidSuiteFileDecodesAndEveryCorruptOneIsRefused) {
  int valid = 0, corrupt = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().filename().string();
    const bool bad = name[0] == 'x';  // the suite's naming: corrupt files start with x
    auto t = Texture::loadFile(entry.path().string());
    EXPECT_EQ(bool(t), !bad) << name;
    (bad ? corrupt : valid)++;
  }
  // These floors keep the test from passing on an empty or half-copied directory, where the loop
  // would have nothing to check.
  EXPECT_GT(valid, 100);
  EXPECT_GT(corrupt, 10);
}

TEST(Texture, TransparencyChunksBecomeAlpha) {
  for (const char* file : {"tbbn3p08.png", "tbrn2c08.png", "tp1n3p08.png"}) {
    auto t = Texture::loadFile(kSuite + file);
    ASSERT_TRUE(t) << file;
    // Below 1 means an alpha of exactly 0. Wanting more than 100 and fewer than 924 of the 1024
    // pixels fails both a decoder that ignores the transparency and one that clears the whole
    // picture.
    const size_t transparent = countPixelsBelowAlpha(*t, 1);
    EXPECT_GT(transparent, 100u) << file;
    EXPECT_LT(transparent, 1024u - 100u) << file;
  }
}

TEST(Texture, DecodingFromMemoryMatchesTheFileAndRejectsBadData) {
  const std::string bytes = readAll(kSuite + "basn6a08.png");
  auto fromMemory = Texture::decode(bytes.data(), bytes.size());
  auto fromFile = Texture::loadFile(kSuite + "basn6a08.png");
  ASSERT_TRUE(fromMemory && fromFile);
  EXPECT_TRUE(std::equal(fromFile->data(), fromFile->data() + 32 * 32, fromMemory->data()));

  EXPECT_FALSE(Texture::loadFile(kSuite + "no-such-file.png"));
  // Twenty bytes hold the eight-byte PNG signature and the start of the header chunk, up to the
  // width, so the data looks like a PNG but has no picture in it.
  EXPECT_FALSE(Texture::decode(bytes.data(), 20));  // truncated
  EXPECT_FALSE(Texture::decode(nullptr, 0));
}

TEST(Texture, PixelsArePremultipliedAndReadBackStraight) {
  auto t = Texture::create(2, 1);
  // These are premultiplied words: red 64 at alpha 128 reads back as 64 * 255 / 128 = 127.5 and
  // green 32 as 63.75, which gives the 128 and 64 expected below.
  t->data()[0] = argb(128, 64, 32, 0);
  t->data()[1] = argb(0, 0, 0, 0);
  const Color4B p = t->pixelAt(0, 0);
  EXPECT_EQ(p.a, 128);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.g, 64, 1);
  EXPECT_EQ(t->pixelAt(1, 0), (Color4B{0, 0, 0, 0}));
  EXPECT_EQ(t->pixelAt(2, 0), (Color4B{}));  // outside
  EXPECT_EQ(t->pixelAt(-1, 0), (Color4B{}));
}

TEST(Texture, PngRoundTripKeepsColoursAndAlpha) {
  auto t = Texture::create(3, 2);
  // No colour byte is larger than its alpha, as premultiplied words require; a larger one could
  // not survive the trip through straight colour.
  const uint32_t words[6] = {argb(255, 255, 0, 0), argb(128, 0, 128, 0), argb(0, 0, 0, 0),
                             argb(64, 10, 20, 30), argb(255, 1, 2, 3),   argb(200, 200, 100, 0)};
  std::copy(words, words + 6, t->data());
  const std::string path = scratchFile("round.png");
  ASSERT_TRUE(t->savePNG(path));
  auto back = Texture::loadFile(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getPixelsWide(), 3);
  ASSERT_EQ(back->getPixelsHigh(), 2);
  // PNG stores straight alpha, so each word is divided by its alpha on saving and multiplied again
  // on loading: red 10 at alpha 64 goes out as about 40 and comes back as about 10.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(testpx::near(back->data()[i], words[i])) << i;
  EXPECT_FALSE(t->savePNG("/nonexistent-dir/x.png"));
}

TEST(Texture, JpegSaveDecodesBackAtItsSize) {
  auto t = testpx::filled(37, 21, argb(255, 200, 40, 40));
  // The right part half transparent: a JPEG shows it over black.
  for (int y = 0; y < 21; ++y) std::fill_n(t->data() + y * 37 + 24, 13, argb(128, 20, 60, 100));
  const std::string path = scratchFile("shot.jpg");
  ASSERT_TRUE(t->saveJPEG(path, 90));
  auto back = Texture::loadFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixelsWide(), 37);
  EXPECT_EQ(back->getPixelsHigh(), 21);
  EXPECT_EQ(readAll(path).substr(0, 3), "\xff\xd8\xff");  // a JPEG, whatever the name says
  // The half-transparent part begins at column 24. Column 18 and, further down, column 31 lie well
  // to either side of that edge, where the lossy coding mixes in little of the other colour.
  const Color4B c = back->pixelAt(18, 10);
  EXPECT_NEAR(c.r, 200, 6);
  EXPECT_NEAR(c.g, 40, 6);
  EXPECT_NEAR(c.b, 40, 6);
  EXPECT_EQ(c.a, 255);
  // Black adds nothing to a premultiplied colour, so the stored 20, 60 and 100 are already what
  // the JPEG should show, now opaque.
  const Color4B over = back->pixelAt(31, 10);
  EXPECT_NEAR(over.r, 20, 6);
  EXPECT_NEAR(over.g, 60, 6);
  EXPECT_NEAR(over.b, 100, 6);
  EXPECT_EQ(over.a, 255);
}

// A texture made to be drawn into takes the frame's density; a decoded image one pixel a point until
// the texture cache gives it its own.
// A decoder behind the game pauses as it goes, on every path (the common PNG kinds, SDL_image's PNGs and
// JPEGs), gives the pixels it gives without pauses, and stops when a pause says so, trying no other path.
TEST(Texture, ADecoderThatPausesGivesTheSamePixelsAndStopsWhenTold) {
  const std::string png = scratchFile("paused.png"), jpeg = scratchFile("paused.jpg");
  auto picture = Texture::create(64, 400);
  // The unsigned product wraps and scatters the index over 32 bits; shifting it down by 8 leaves
  // 24 bits of busy colour under a full alpha byte.
  for (int i = 0; i < 64 * 400; ++i) picture->data()[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  ASSERT_TRUE(picture->savePNG(png));
  ASSERT_TRUE(picture->saveJPEG(jpeg, 90));
  for (const std::string file : {png, kSuite + "basn0g08.png", jpeg}) {
    SCOPED_TRACE(file);
    const std::string bytes = readAll(file);
    auto plain = Texture::decode(bytes.data(), bytes.size());
    ASSERT_TRUE(plain);
    int pauses = 0;
    // The comma expression counts the call and then returns true, which tells the decoder to go
    // on.
    auto paused = Texture::decode(bytes.data(), bytes.size(), CONTENT_IMAGES, nullptr, [&] { return ++pauses, true; });
    ASSERT_TRUE(paused);
    EXPECT_GE(pauses, 2);
    const size_t n = static_cast<size_t>(plain->getPixelsWide()) * plain->getPixelsHigh();
    EXPECT_TRUE(std::equal(plain->data(), plain->data() + n, paused->data()));
    const int all = pauses;
    pauses = 0;
    // The first pause returns true and the second false, so the decoder has to give up at the
    // second and return no texture.
    EXPECT_FALSE(Texture::decode(bytes.data(), bytes.size(), CONTENT_IMAGES, nullptr, [&] { return ++pauses < 2; }));
    EXPECT_LE(pauses, 3) << "stopped, not decoded to the end or again";
    // A full decode pauses more than three times, so the limit of three above really does tell
    // stopping from running on.
    EXPECT_GT(all, 3);
  }
  std::filesystem::remove(png);
  std::filesystem::remove(jpeg);
}

TEST(Texture, ContentSizeFollowsItsOwnPixelsPerPoint) {
  Director::reset();
  EXPECT_EQ(Texture::create(64, 30)->getContentSize(), Size(64, 30));
  Director::getInstance().setFrameSize({1536, 2048}, 2);
  auto t = Texture::create(64, 30);
  EXPECT_EQ(t->getContentSize(), Size(32, 15));
  const std::string file =
      (std::filesystem::temp_directory_path() / ("salon-density-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(t->savePNG(file));
  auto decoded = Texture::loadFile(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(decoded);
  // The director is still at two pixels a point here, yet the loaded image must ignore that and
  // report its 64 by 30 pixels as points.
  EXPECT_EQ(decoded->getContentSize(), Size(64, 30));
  decoded->setPixelsPerPoint(2);
  EXPECT_EQ(decoded->getContentSize(), Size(32, 15));
  // The director is shared by all tests in the process, so the density set here must not stay
  // behind.
  Director::reset();
}

TEST(Texture, CountsPixelsBelowAnAlphaThreshold) {
  // 1000 pixels: alpha 0, 25, 26, 128, 255 in equal shares, plus an odd tail that is not a multiple of
  // any vector width.
  const uint8_t alphas[] = {0, 25, 26, 128, 255};
  auto t = Texture::create(1003, 1);
  for (int i = 0; i < 1003; ++i) t->data()[i] = uint32_t(alphas[i % 5]) << 24;
  // The comparison is strict. Of 1003 pixels the first three alphas get 201 each and the last two
  // 200, so threshold 26 counts 0 and 25 for 402, 27 adds alpha 26 for 603, and 255 adds alpha 128
  // for 803 but leaves out the opaque pixels.
  const struct {
    uint8_t threshold;
    size_t expected;
  } cases[] = {{0, 0}, {1, 201}, {26, 402}, {27, 603}, {255, 803}};
  for (const auto& c : cases)
    EXPECT_EQ(countPixelsBelowAlpha(*t, c.threshold), c.expected) << int(c.threshold);
  EXPECT_EQ(countPixelsBelowAlpha(*Texture::create(0, 0), 10), 0u);
}
